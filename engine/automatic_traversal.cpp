/*
 * Describes the automatic choice to the interface: a name and one explanatory label, with no
 * parameter for the user to set.
 */
#include "engine/automatic_traversal.h"

Interface AutomaticTraversal::getInterface() const
{
    Interface interface;
    interface.name = "Automatic";
    interface.addLabel("Runs the traversal measured fastest for the game, the computation and its size:\n"
                       "DF-PN for Sprouts outcomes and nimbers from 12 spots, Alpha-beta otherwise.",
                       0, 0);
    return interface;
}
