#ifndef VINX_SETUP_COMPUTATION_SETUP_H
#define VINX_SETUP_COMPUTATION_SETUP_H

#include "foundation/interface.h"

#include <string>
#include <vector>

// The modules of the program with their parameter descriptions, and the steps
// that turn the chosen ones into the settings of a computation. The window and
// the batch front end both start computations through it.
class ComputationSetup {
public:
    // Creates every kind's databases (once per process) and collects the descriptions.
    explicit ComputationSetup(bool& minimalRecursion);

    std::vector<Interface> kindInterfaces;
    std::vector<Interface> gameInterfaces;
    std::vector<Interface> traversalInterfaces;
    Interface options;

    // Module numbers by their names in the interface, in any case; -1 when there is none.
    int findKind(const std::string& name) const;
    int findGame(const std::string& name) const;
    int findTraversal(const std::string& name) const;
    bool kindIsOfferedFor(int kind, int game) const;

    // Sets a parameter of the chosen modules by its link name, in any case, checking its
    // type and range; returns an error text naming what is accepted, or an empty text.
    // Parameters that only the window reads are refused, and not named as accepted.
    std::string setParameter(const std::string& key, const std::string& value, int kind, int game, int traversal);
    // The settable parameter of the chosen modules linked as key (in any case), or null.
    const Parameter* findParameter(const std::string& key, int kind, int game, int traversal);
    // Whether two keys are radio buttons of one tab of the chosen modules: one choice.
    bool areOneChoice(const std::string& first, const std::string& second, int kind, int game, int traversal);
    // Reads a true or false value as setParameter does; false for a text that is neither.
    static bool readBool(const std::string& text, bool& value);
    // Index of the database named key (in any case, or a former spelling of it) in the kind's tab, or -1.
    int databaseIndex(int kind, const std::string& key) const;
    std::vector<std::string> databaseKeys(int kind) const;

    // The traversal that runs for the chosen one: the traversal itself, or for "Automatic"
    // the one it chooses by the kind, the game and their parameters as set now.
    int traversalToRun(int kind, int game, int traversal);
    // A hint for a run that another kind serves much faster, or an empty text: a misère
    // WinLoss run where the reduced canonical trees of "Rct Misere" serve, and a normal
    // WinLoss run of Sprouts, which the Nimber kind's outcome answers far sooner.
    std::string fasterKindHint(int kind, int game);

    // Copies the chosen panels' values into the modules and fixes the settings of
    // the next computation, in the window's order: kind, game, traversal, options.
    // Returns why the given start position is refused, by the game or by the kind that
    // is to compute it, or an empty text once it is published.
    std::string commit(int kind, int game, int traversal);

    // Puts every process-wide setting and the engine's shared state back as a process starts
    // them, so that the next computation in this process begins clean: every linked parameter
    // takes the default of its module's Interface, then every registered resetter runs (the
    // games' settings among them). The databases stay: they are what computations share on
    // purpose.
    static void resetProcessState();
    // A fresh Interface of every module and of the general options, holding their defaults;
    // the minimal recursion, a choice of each run's thread, is linked to the given flag.
    static std::vector<Interface> moduleDefaults(bool& minimalRecursion);

    // The text of the result box once a computation has ended.
    static std::string resultBoxText(const std::string& gameName, bool stopped);
    // The lines that follow the result box's: the result in words when the kind has them,
    // who the first player is and which start was computed, and the traversal that
    // "Automatic" ran. Empty after a stop.
    static std::string resultDetailLines(bool stopped);
    // The start computed, as a player names it ("3x4 boxes, Icelandic start").
    static std::string startDescription();
    // The name of the traversal of the last commit, with " (chosen by Automatic)" when it was.
    static std::string runTraversalText();
    // Each move of the start position with what the databases give its child, best first.
    static std::vector<std::string> startChildrenLines();

private:
    std::vector<Interface*> chosenInterfaces(int kind, int game, int traversal);
};

#endif
