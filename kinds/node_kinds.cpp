/*
 * Fills the list of node kinds once per process, whichever caller comes first.
 */
#include "engine/base_node.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "kinds/unbuilt_kind.h"
#include "kinds/win_loss_node.h"

#include <cassert>

// The kinds register in the order of the computation tabs, which gives their numbers.
void registerAllNodeKinds()
{
    // The initialiser of a local static runs a single time, even when threads arrive together, so
    // repeated calls add no second set.
    static const bool registered = [] {
        registerNodeKind(std::make_unique<UnbuiltKind>("Rct Misere"));
        registerNodeKind(std::make_unique<UnbuiltKind>("Full tree"));
        registerNodeKind(std::make_unique<UnbuiltKind>("Score"));
        registerNodeKind(std::make_unique<NimberNode>());
        // The number is read only by the assert, which disappears under NDEBUG; hence the
        // attribute.
        [[maybe_unused]] const int winLoss = registerNodeKind(std::make_unique<WinLossNode>());
        assert(winLoss == WinLossKind);
        [[maybe_unused]] const int grundy = registerNodeKind(std::make_unique<GrundyNode>());
        assert(grundy == GrundyKind);
        return true;
    }();
    (void)registered;
}
