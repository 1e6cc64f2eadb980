#ifndef VINX_SETUP_TRAVERSAL_CHOICE_H
#define VINX_SETUP_TRAVERSAL_CHOICE_H

// What the "Automatic" traversal looks at to choose the traversal that runs.
struct TraversalQuestion {
    int kind = 0;
    int game = 0;
    // Sprouts: the spots of the classic start, 0 for a typed position.
    int spots = 0;
    bool misere = false;
    // Nimber: the outcome (true) or the nimber itself.
    bool outcome = true;
    bool check = false;
};

// The traversal number measured fastest for the question (the README's table).
int automaticTraversal(const TraversalQuestion& question);

#endif
