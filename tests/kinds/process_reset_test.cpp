/*
 * Checks that one call to resetProcessState puts the process's global state back as it was before
 * any test ran. A table pairs the name of each registered resetter with one function that moves
 * its state away and one that reads it back as text, and the linked parameters of the modules are
 * moved and read beside it. A test environment takes the reference snapshot ahead of the first
 * test, so computations run by other tests cannot distort it. The reset test then moves
 * everything, proves that each value has left its reference, resets, and compares again.
 */
#include "computation_harness.h"

#include "engine/base_node.h"
#include "engine/classic_pn.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/boards/board.h"
#include "games/boards/dots_and_boxes.h"
#include "games/sprouts/sprouts_settings.h"
#include "games/start_position.h"
#include "kinds/children_cache.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "kinds/rct_misere_node.h"
#include "kinds/reused_game.h"
#include "kinds/score_node.h"
#include "kinds/score_table.h"
#include "setup/computation_setup.h"
#include "setup/process_reset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <string>

namespace {

using Snapshot = std::map<std::string, std::string>;

// An unsigned or std::size_t argument converts equally well to bool and to int, so the call would
// be ambiguous: such values are cast to int by the callers.
std::string text(bool value) { return value ? "true" : "false"; }
std::string text(int value) { return std::to_string(value); }

// Each registered piece of state: how the test moves it away from its start, and how it
// reads it back.
struct StatePiece {
    // Must equal the name of a registered resetter exactly; it is also the key of this piece in
    // the snapshot.
    const char* resetter;
    // Has to change the text that read returns, or the reset test fails before it reaches the
    // reset.
    void (*dirty)();
    std::string (*read)();
};

// First a computation, which moves much of the rest too; each later piece is then set by hand.
const StatePiece statePieces[] = {
    {"NodeStore", [] { compute("Cram", "Nimber", "PN-Search", cramSettings({2, 3, 0})); },
     [] { return NodeStore::instance().statisticsText() + text(NodeStore::instance().storedNodes()); }},
    {"dotsSettings()", [] { dotsSettings() = {5, 4, false, true, false, "GG", false, false}; },
     [] {
         // The fields are joined without separators, so 1 and 12 read like 11 and 2: new dirty
         // values must change the whole text, not just a field.
         const DotsSettings& s = dotsSettings();
         return text(s.boxRows) + text(s.boxColumns) + text(s.isAmerican) + text(s.isSwedish) + text(s.isIcelandic)
             + s.givenPosition + text(s.ultraWeak) + text(s.chainOpening);
     }},
    {"boardSettings()",
     [] {
         boardSettings().rows = 2;
         boardSettings().columns = 9;
         boardSettings().isClassicPosition = false;
         boardSettings().givenPosition = "0*0E";
     },
     [] {
         const BoardSettings& s = boardSettings();
         return text(s.rows) + text(s.columns) + text(s.isClassicPosition) + s.givenPosition;
     }},
    {"sproutsSettings()", [] { sproutsSettings() = {3, 2, true, "0*2+0.A|0.A", true}; },
     [] {
         const SproutsSettings& s = sproutsSettings();
         return text(s.startingSpots) + text(s.topology) + text(s.isGivenPosition) + s.givenPosition
             + text(s.useExtendedConjecture);
     }},
    {"chosenGame, startPosition()",
     [] {
         chosenGame = 2;
         startPosition().text = "0*2+0.A|0.A";
         startPosition().isString = true;
     },
     [] { return text(chosenGame) + startPosition().text + text(startPosition().isString); }},
    {"RctMisereNode run state",
     [] {
         RctMisereNode::computation = 7;
         RctMisereNode::misereGrundyCandidate = 3;
         RctMisereNode::treeBuildSize = 9;
     },
     [] {
         return text(static_cast<int>(RctMisereNode::computation)) + text(RctMisereNode::misereGrundyCandidate)
             + text(RctMisereNode::treeBuildSize);
     }},
    {"ScoreNode run state, its kept games",
     [] {
         ScoreNode::startCoins = 2;
         ScoreNode::startBoxes = 9;
         ScoreNode::usePackedForm = false;
         ScoreNode::table().resizeBytes(64);
     },
     [] {
         // The table is seen through its capacity alone, which is why the dirty step resizes it
         // instead of storing an entry.
         return text(ScoreNode::startCoins) + text(ScoreNode::startBoxes) + text(ScoreNode::usePackedForm)
             + text(static_cast<int>(ScoreNode::table().figures().capacity));
     }},
    {"NimberNode::computation", [] { NimberNode::computation = 5; },
     [] { return text(static_cast<int>(NimberNode::computation)); }},
    {"GrundyNode::useBitBoards, GrundyNode::computation, the bit-board searches",
     [] {
         GrundyNode::useBitBoards = false;
         GrundyNode::computation = 4;
     },
     [] { return text(GrundyNode::useBitBoards) + text(static_cast<int>(GrundyNode::computation)); }},
    {"the kinds' reused games",
     [] {
         // Entries are dirtied in array order, so chosenGame is already the 2 set by an earlier
         // entry.
         for (const GameSlot slot : {GameSlot::Position, GameSlot::Child, GameSlot::Component})
             reusedGame(slot).setFromString(BaseGame(chosenGame).toString() + "dirty");
     },
     [] {
         // The bar after each slot's text keeps the same text in another slot from reading alike.
         std::string all;
         for (const GameSlot slot : {GameSlot::Position, GameSlot::Child, GameSlot::Component})
             all += reusedGame(slot).toString() + "|";
         return all;
     }},
    {"the children caches",
     [] { ChildrenCache::ofThread(NimberNode::computation, chosenGame).keep("dirty", ChildrenCache::Children()); },
     [] { return text(ChildrenCache::ofThread(NimberNode::computation, chosenGame).find("dirty") != nullptr); }},
    {"ClassicPN::requestedPNNode", [] { ClassicPN::requestedPNNode = 12; },
     [] { return text(ClassicPN::requestedPNNode); }},
    {"the DF-PN table",
     [] {
         DepthFirstPN::table().reset(1 << 16);
         DepthFirstPN::table().store("dirty", 1, 2, 3, 4);
         // A loaded table is kept for the next run.
         const QString file = QDir::temp().filePath(QStringLiteral("vinx-reset-test.dfpn"));
         // The round trip through a file leaves a table that was loaded, not merely filled, which
         // the reset must empty as well.
         EXPECT_EQ(DepthFirstPN::saveTable(file), "");
         std::string notice;
         EXPECT_EQ(DepthFirstPN::loadTable(file, notice), "");
         QFile::remove(file);
     },
     // Its capacity is set again at the start of every run.
     [] { return text(static_cast<int>(DepthFirstPN::table().size())); }},
    {"computation settings",
     [] {
         chosenKind = 3;
         chosenTraversal = 2;
         rootPart = 1;
     },
     [] { return text(chosenKind) + text(chosenTraversal) + text(rootPart); }},
    {"ComputationControl",
     [] {
         ComputationControl::instance().incrementDepth();
         ComputationControl::instance().setRequestedNode(4);
         ComputationControl::instance().setStopRequested(true);
     },
     [] {
         ComputationControl& control = ComputationControl::instance();
         return text(control.depth()) + text(control.isStopRequested()) + text(control.takeRequestedNode());
     }},
    {"rootNode(), initPositionText, resultText",
     [] {
         // chosenKind is 3 by now, set by the "computation settings" entry above, so this one has
         // to stay after it.
         rootNode() = BaseNode(chosenKind, 0);
         initPositionText = "dirty";
         resultText = "dirty";
     },
     [] { return text(rootNode().isEmpty()) + initPositionText + resultText; }},
};

// Every linked parameter of every module, by its module and link name, and every piece.
Snapshot snapshot()
{
    Snapshot values;
    // Stands in for a setting owned by the caller. The loop below leaves out the parameter linked
    // to it, since a local of this call is no process state.
    bool minimalRecursion = false;
    for (const Interface& interface : ComputationSetup::moduleDefaults(minimalRecursion)) {
        for (const Parameter& parameter : interface.parameters) {
            const std::string key = interface.name + interface.title + "/" + parameter.linkName;
            if (parameter.intLink)
                values[key] = text(*parameter.intLink);
            else if (parameter.boolLink && parameter.boolLink != &minimalRecursion)
                values[key] = text(*parameter.boolLink);
            else if (parameter.textLink)
                values[key] = *parameter.textLink;
        }
    }
    for (const StatePiece& piece : statePieces)
        values[piece.resetter] = piece.read();
    return values;
}

// Sets every linked parameter away from its default, within its range.
void dirtyEveryParameter()
{
    bool minimalRecursion = false;
    for (const Interface& interface : ComputationSetup::moduleDefaults(minimalRecursion)) {
        for (const Parameter& parameter : interface.parameters) {
            // Starts from the value in the description, not from the linked variable, so a flag
            // that a piece has already flipped is not flipped back. With a range of 1 to 20, a
            // default of 5 becomes 20 and a default of 20 becomes 1.
            if (parameter.intLink)
                *parameter.intLink = parameter.intValue == parameter.maximum ? parameter.minimum : parameter.maximum;
            else if (parameter.boolLink)
                *parameter.boolLink = !parameter.boolValue;
            else if (parameter.textLink)
                *parameter.textLink = parameter.text + "dirty";
        }
    }
}

// The state as this process had it before any test ran: the state of a fresh process.
Snapshot& freshState()
{
    // Built on first use, so it does not depend on the order in which globals are initialized.
    static Snapshot fresh;
    return fresh;
}

class FreshStateRecorder : public testing::Environment {
    void SetUp() override { freshState() = snapshot(); }
};

// The variable exists only so that the registration runs before main; googletest owns the
// environment and deletes it.
[[maybe_unused]] testing::Environment* const recorder = testing::AddGlobalTestEnvironment(new FreshStateRecorder);

}

TEST(ProcessReset, EveryResetterHasItsPieceInThisTest)
{
    std::set<std::string> registered;
    for (const Resetter& resetter : registeredResetters())
        registered.insert(resetter.name);
    std::set<std::string> tested;
    for (const StatePiece& piece : statePieces)
        tested.insert(piece.resetter);
    // Equality works both ways: a new resetter without a piece here fails, and so does a piece
    // whose resetter is gone.
    EXPECT_EQ(registered, tested);
}

TEST(ProcessReset, PutsEveryParameterAndEveryPieceBackAsAFreshProcessHasThem)
{
    for (const StatePiece& piece : statePieces)
        piece.dirty();
    // Comes after the pieces, whose first entry runs a whole computation that could set parameters
    // again.
    dirtyEveryParameter();
    const Snapshot dirty = snapshot();
    // Without this check, a value that never moved would pass the comparison after the reset and
    // prove nothing. A key absent from the later snapshot makes at() throw, which also fails the
    // test.
    for (const auto& [key, value] : freshState())
        EXPECT_NE(dirty.at(key), value) << key << " was not moved away from its start";

    ComputationSetup::resetProcessState();
    const Snapshot reset = snapshot();
    for (const auto& [key, value] : freshState())
        EXPECT_EQ(reset.at(key), value) << key;
}
