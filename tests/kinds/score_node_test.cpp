/*
 * Tests the Score kind on Dots and Boxes, from the text form of score ranges up to whole searches.
 * The whole searches play the 2x3 board, whose first player secures 2 boxes, and then look at the
 * result and at what the bases hold. One base keeps upper bounds on the score as bytes, the other
 * keeps ranges as text, and each has a twin at the next index for check computations. Bases,
 * settings and the win table are shared by the process, so the fixture and several tests purge the
 * bases before they measure anything.
 */
#include "bases/base_registry.h"
#include "foundation/diagnostic.h"
#include "computation_harness.h"
#include "engine/computation_settings.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/score_node.h"
#include "kinds/score_range.h"
#include "setup/computation_setup.h"
#include "vocabulary/compression_setting.h"
#include "vocabulary/outcome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

class ScoreNodeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both are static, so the setup is made once for all tests of the fixture; the flag is
        // declared first because it is handed to the setup and must outlive it.
        static bool minimalRecursion = false;
        static ComputationSetup setup(minimalRecursion);
        // Needed by the tests that build nodes directly, without a computation that names the
        // game.
        chosenGame = DotsAndBoxesGame;
        purgeAllBases();
    }

    // The contract is narrowed to one byte, so it must lie between 0 and 255.
    static ScoreNode couple(const std::string& position, int contract)
    {
        ScoreNode node;
        node.position = position;
        node.contract = static_cast<unsigned char>(contract);
        return node;
    }

    static std::int64_t size(int base) { return BaseRegistry::instance().baseSize(base); }
};

}

TEST(ScoreRange, Texts)
{
    ScoreRange range;
    // A lone number is the maximum, with a minimum of 0; a higher minimum is written in front, as
    // in "5;48".
    EXPECT_EQ(range.text(), "251");
    range.lowerMaximum(52);
    EXPECT_EQ(range.text(), "52");
    ScoreRange read;
    ASSERT_TRUE(read.read("52"));
    EXPECT_EQ(read.minimum, 0);
    EXPECT_EQ(read.maximum, 52);
    range.raiseMinimum(5);
    range.lowerMaximum(48);
    EXPECT_EQ(range.text(), "5;48");
    for (const char* text : {"5;48", "12;23", "251", "0"}) {
        ScoreRange back;
        ASSERT_TRUE(back.read(text)) << text;
        EXPECT_EQ(back.text(), text);
    }
    // One range takes all the wrong texts in turn, so the last check shows that a refused read
    // leaves the old bounds alone, even for "3;" or "1;2;3", which begin with a valid number.
    ScoreRange kept;
    for (const char* wrong : {"", ";", "x", "3;", "300", "1;2;3"})
        EXPECT_FALSE(kept.read(wrong)) << wrong;
    EXPECT_EQ(kept.text(), "251");
}

TEST(ScoreRange, MergeTakesTheTighterBounds)
{
    // The higher minimum and the lower maximum win: 5 out of 3 and 5, 9 out of 9 and 12.
    ScoreRange range;
    range.read("3;9");
    ScoreRange other;
    other.read("5;12");
    range.merge(other);
    EXPECT_EQ(range.text(), "5;9");
}

TEST_F(ScoreNodeTest, ContractsDecidedWithoutSearch)
{
    // A contract of 0 is met without taking a box, and 5 is beyond what this position can give; 2
    // lies between them and needs a search.
    ScoreNode zero = couple("ALA*LGLALAE", 0);
    ASSERT_TRUE(zero.tryImmediateResult());
    EXPECT_EQ(zero.result, Outcome::Win);
    ScoreNode tooMany = couple("ALA*LGLALAE", 5);
    ASSERT_TRUE(tooMany.tryImmediateResult());
    EXPECT_EQ(tooMany.result, Outcome::Loss);
    ScoreNode open = couple("ALA*LGLALAE", 2);
    EXPECT_FALSE(open.tryImmediateResult());
}

TEST_F(ScoreNodeTest, ScoreIsTheLastContractReached)
{
    const ComputationResult run = compute("Dots and Boxes", "Score", "Alpha-beta",
                                          {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}});
    EXPECT_EQ(run.result, "score= 2");
    EXPECT_EQ(rootNode().resultInWords(), "First player secures 2 of 6 boxes: the second player wins 4-2.");
    // The contract rises until one is lost, so the root ends on 3, one above the score of 2.
    EXPECT_EQ(static_cast<const ScoreNode*>(rootNode().concrete())->contract, 3);
}

TEST_F(ScoreNodeTest, LossOnlyStoresNoWinningPosition)
{
    compute("Dots and Boxes", "Score", "Alpha-beta",
            {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}, {"lossOnly", "true"}});
    EXPECT_EQ(size(ScoreNode::scoreWBase), 0);
    EXPECT_GT(size(ScoreNode::scoreBase), 0);
}

TEST_F(ScoreNodeTest, WithoutSeparateBasesEverythingGoesToScoreW)
{
    const ComputationResult run = compute(
        "Dots and Boxes", "Score", "Alpha-beta",
        {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}, {"sepWL", "false"}});
    EXPECT_EQ(run.result, "score= 2");
    EXPECT_EQ(size(ScoreNode::scoreBase), 0);
    EXPECT_GT(size(ScoreNode::scoreWBase), 0);
}

TEST_F(ScoreNodeTest, MergeRulesOfFileLoads)
{
    BaseRegistry& registry = BaseRegistry::instance();
    ScoreNode node;
    registry.storeByteValue("apjgg", 3, ScoreNode::scoreBase, false, false);
    // The arguments are the stored value, then the one from the file. Upper bounds merge to the
    // lower one, so 2 replaces 3 here, and the 4 offered next changes nothing.
    EXPECT_TRUE(node.mergeByteValue("apjgg", 3, 2, ScoreNode::scoreBase, false));
    // The lookup comes before the value is read, because currentByteValue takes no key and refers
    // to the entry found last.
    ASSERT_TRUE(registry.findPosition("apjgg", ScoreNode::scoreBase, false));
    EXPECT_EQ(registry.currentByteValue(), 2);
    EXPECT_TRUE(node.mergeByteValue("apjgg", 2, 4, ScoreNode::scoreBase, false));
    ASSERT_TRUE(registry.findPosition("apjgg", ScoreNode::scoreBase, false));
    EXPECT_EQ(registry.currentByteValue(), 2);

    // Ranges merge by intersection: "1;3" with "2;4" gives "2;3". Against "4;4" the minimum would
    // be 4 and the maximum 3, so that merge is refused.
    registry.storeStringValue("apjgg", "1;3", ScoreNode::scoreWBase, false, false);
    EXPECT_TRUE(node.mergeStringValue("apjgg", "1;3", "2;4", ScoreNode::scoreWBase, false));
    ASSERT_TRUE(registry.findPosition("apjgg", ScoreNode::scoreWBase, false));
    EXPECT_EQ(registry.currentStringValue(), "2;3");
    EXPECT_FALSE(node.mergeStringValue("apjgg", "2;3", "4;4", ScoreNode::scoreWBase, false))
        << "a minimum above the maximum contradicts the stored range";
}

TEST_F(ScoreNodeTest, FileKeysTakeTheFormOfTheSetting)
{
    // Both spellings name the same position, and storedKey accepts either: it converts to the form
    // that useCompression asks for and leaves a key already in that form as it is.
    EXPECT_EQ(ScoreNode::storedKey("ALA*LGLALAF"), "apjgg");
    EXPECT_EQ(ScoreNode::storedKey("apjgg"), "apjgg");
    useCompression = false;
    EXPECT_EQ(ScoreNode::storedKey("apjgg"), "ALA*LGLALAF");
    EXPECT_EQ(ScoreNode::storedKey("ALA*LGLALAF"), "ALA*LGLALAF");
}

TEST_F(ScoreNodeTest, WinBoundsPurgedAtTheLimitLeaveTheScore)
{
    // A limit of 0 empties the win bounds before every store: one entry at most is left.
    const ComputationResult run = compute(
        "Dots and Boxes", "Score", "Alpha-beta",
        {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}, {"winpurge", "0"}});
    // Win bounds spare work but do not decide the score, so losing them leaves the result at 2.
    EXPECT_EQ(run.result, "score= 2");
    EXPECT_LE(size(ScoreNode::scoreWBase), 1);
    EXPECT_GT(size(ScoreNode::scoreBase), 0);
}

TEST_F(ScoreNodeTest, CheckComputationFindsTheScoreAgainInTheCheckBases)
{
    const Settings board = {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}};
    EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", board).result, "score= 2");
    const std::int64_t losses = size(ScoreNode::scoreBase);
    Settings check = board;
    check.emplace_back("isCheck", "true");
    EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", check).result, "score= 2");
    // The index after a base is that of its check twin, which receives what the check computation
    // proves.
    EXPECT_GT(size(ScoreNode::scoreBase + 1), 0);
    EXPECT_EQ(size(ScoreNode::scoreBase), losses) << "a check computation stores in the check twins only";
}

// Wrong values planted in the normal bases, at the start position or everywhere, for a check
// computation of the 2x3 board, whose first player secures 2 of its 6 boxes.
TEST_F(ScoreNodeTest, CheckComputationsReportTheStoredValuesThatContradictTheReprovedOnes)
{
    struct Case {
        // A number for the Score base; for ScoreW, the text of a range, where a lone number is a
        // maximum.
        const char* planted;
        bool inScoreW;
        bool separate;
        bool everywhere;
        // State expected of the check twin once the second computation is over.
        Base::CheckState met;
        const char* line;
    };
    // The proved score is 2. A maximum of 0 or 1, or a minimum of 3, contradicts it; in "3;6" the
    // minimum alone does so. A maximum of 4 or 5 is true but looser, so the check reports a new
    // condition, and 2 itself agrees.
    const Case cases[] = {
        {"0", false, true, true, Base::Inconsistent, "Inconsistent: "},
        {"1", false, true, false, Base::Inconsistent, "Inconsistent: "},
        {"2", false, true, false, Base::Consistent, ""},
        {"4", false, true, false, Base::NewPositions, "New score condition: "},
        {"1;1", true, true, false, Base::Inconsistent, "Inconsistent: "},
        {"3;3", true, true, false, Base::Inconsistent, "Inconsistent: "},
        {"3;6", true, true, false, Base::Inconsistent, "Inconsistent: "},
        {"1", true, true, false, Base::Inconsistent, "Inconsistent: "},
        {"1;1", true, false, false, Base::Inconsistent, "Inconsistent: "},
        {"5", true, false, false, Base::NewPositions, "New score condition: "},
    };
    BaseRegistry& registry = BaseRegistry::instance();
    for (const Case& c : cases) {
        const std::string where = std::string(c.inScoreW ? "ScoreW " : "Score ") + c.planted
            + (c.separate ? "" : " without Sep. W/L") + (c.everywhere ? " everywhere" : "");
        purgeAllBases();
        Settings board = {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"},
                          {"sepWL", c.separate ? "true" : "false"}};
        ASSERT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", board).result, "score= 2");
        const int base = c.inScoreW ? ScoreNode::scoreWBase : ScoreNode::scoreBase;
        const std::string root = ScoreNode::keyOf(static_cast<const ScoreNode*>(rootNode().concrete())->position);
        std::vector<std::string> keys = {root};
        // The keys are gathered first and overwritten afterwards, so the base is not changed while
        // it is being walked. The root may be listed twice, which only stores the same value
        // again.
        if (c.everywhere)
            registry.forEachKey(base, [&](std::string_view key) { keys.emplace_back(key); });
        for (const std::string& key : keys) {
            if (c.inScoreW)
                registry.storeStringValue(key, c.planted, base, false, false);
            else
                registry.storeByteValue(key, static_cast<unsigned char>(std::stoi(c.planted)), base, false, false);
        }

        board.emplace_back("isCheck", "true");
        // Has to exist before the check computation starts, since the lines are written while it
        // runs.
        DiagnosticCapture capture;
        EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", board).result, "score= 2") << where;
        const std::string output = capture.text();
        EXPECT_EQ(registry.base(base + 1)->checkState, c.met) << where << "\n" << output;
        if (c.met == Base::Inconsistent) {
            EXPECT_NE(output.find(c.line + root + " "), std::string::npos) << where << "\n" << output;
        } else {
            EXPECT_EQ(output.find("Inconsistent: "), std::string::npos) << where << "\n" << output;
        }
        if (c.met == Base::NewPositions) {
            // The line gives the proved score before the planted one, as in "2<4" for a planted 4.
            EXPECT_NE(output.find(c.line + root + " 2<" + c.planted + "\n"), std::string::npos)
                << where << "\n" << output;
        }
    }
}

// A child that offers a pair of coins is never better than its sibling that hands the
// same pair over outright: it is dropped. Without that sibling the offer stays.
TEST_F(ScoreNodeTest, OffersBesideTheSameCoinsHandedOverAreDropped)
{
    struct Case {
        const char* position;
        int contract;
        const char* offer;
        bool dropped;
    };
    const Case cases[] = {
        {"ALA*FBLBLCLB*F", 3, "ALA*FBLB*FBLC*F", true},
        {"A*FALA*FBLB*F", 2, "A*FALA*FBLC*F", true},
        {"A*FALBLB*GGLGGBLCGGF", 3, "A*FALBLB*FBLC*F", true},
        {"ALA*FBLCLB*F", 2, "ALA*FBLC*F", false},
    };
    for (const Case& c : cases) {
        // The counter is static and adds up over nodes, so each case starts it from zero.
        ScoreNode::droppedOffers = 0;
        ScoreNode node = couple(c.position, c.contract);
        std::vector<BaseNode> children;
        ASSERT_FALSE(node.computeChildren(children)) << c.position;
        const bool kept = std::any_of(children.begin(), children.end(), [&](const BaseNode& child) {
            return static_cast<const ScoreNode*>(child.concrete())->position == c.offer;
        });
        EXPECT_EQ(kept, !c.dropped) << c.position;
        // The missing child alone would not show why it is missing; a count of exactly 1 ties it
        // to the rule on offers.
        EXPECT_EQ(ScoreNode::droppedOffers, c.dropped ? 1u : 0u) << c.position;
    }
}

// A saved win table resumes a search: the next computation keeps the loaded table instead of
// starting from an empty one, and needs fewer iterations for the same score.
TEST_F(ScoreNodeTest, ALoadedWinTableIsKeptByTheNextComputation)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.tab");
    const Settings board = {{"computeOutcome", "false"}, {"BoxRows", "2"}, {"BoxColumns", "3"}, {"scoreTableMB", "1"}};
    const ComputationResult first = compute("Dots and Boxes", "Score", "Alpha-beta", board);
    ASSERT_EQ(first.result, "score= 2");
    ASSERT_EQ(ScoreNode::saveTable(fileName), "");
    // The bases would shorten the next search by themselves, so they are emptied before each run
    // whose iterations are compared.
    purgeAllBases();
    EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", board).iterations, first.iterations)
        << "without a load the table starts empty";
    purgeAllBases();
    std::string notice;
    ASSERT_EQ(ScoreNode::loadTable(fileName, notice), "");
    const ComputationResult resumed = compute("Dots and Boxes", "Score", "Alpha-beta", board);
    EXPECT_EQ(resumed.result, "score= 2");
    EXPECT_LT(resumed.iterations, first.iterations);
    // A size of 0 means that there is no table, and the load must answer with an error text
    // instead of the empty string of a success.
    ScoreNode::scoreTableMegabytes = 0;
    EXPECT_NE(ScoreNode::loadTable(fileName, notice), "") << "no table to load into";
}
