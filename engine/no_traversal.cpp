/*
 * Turns the store's PN mode off at the start and offers a panel without parameters.
 */
#include "engine/no_traversal.h"

#include "engine/node_store.h"

void NoTraversal::start()
{
    NodeStore::instance().setPnActive(false);
}

Interface NoTraversal::getInterface() const
{
    Interface interface;
    interface.name = "Alpha-beta";
    interface.addLabel("No particular parameters.", 0, 0);
    return interface;
}
