#ifndef VINX_ENGINE_TRAVERSAL_LOOP_H
#define VINX_ENGINE_TRAVERSAL_LOOP_H

// Grows the search tree from rootNode() one node per turn until the root is
// decided or a stop is requested. The node store must be cleared before.
void runTraversalLoop();

#endif
