#include "computation_harness.h"
#include "games/boards/dots_and_boxes.h"
#include "kinds/padded_number.h"
#include "kinds/score_node.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// The Score kind on the packed form of its children and on the text form alone: the same
// children in the same order, so the same results after the same number of iterations.

namespace {

// Start positions of the three kinds and positions reached from them by random moves.
std::vector<std::string> boards(int rows, int columns, int moves)
{
    std::vector<std::string> list = {DotsAndBoxes::americanString(rows, columns),
                                     DotsAndBoxes::swedishString(rows, columns),
                                     DotsAndBoxes::icelandicString(rows, columns)};
    std::mt19937 random(rows * 10 + columns);
    for (std::size_t start = 0; start < 3; ++start) {
        DotsAndBoxes game;
        game.setFromString(list[start]);
        for (int move = 0; move < moves; ++move) {
            game.computeStringChildren();
            const auto& children = game.getStringChildren();
            if (children.size() == 0)
                break;
            std::string child(*std::next(children.begin(), static_cast<long>(random() % children.size())));
            ScoreNode::takePrefix(child);
            game.setFromString(child);
            game.normalize();
            std::string text = game.toString();
            ScoreNode::takePrefix(text);
            if (text.empty())
                break;
            game.setFromString(text);
            list.push_back(text);
        }
    }
    return list;
}

ComputationResult computedOn(bool packed, const Settings& settings)
{
    ScoreNode::usePackedForm = packed;
    purgeAllBases();
    ComputationResult result = compute("Dots and Boxes", "Score", "Alpha-beta", settings);
    ScoreNode::usePackedForm = true;
    return result;
}

}

TEST(PackedScore, BothFormsGiveTheSameSearch)
{
    for (const auto& [rows, columns, moves] : {std::tuple{2, 3, 4}, std::tuple{3, 3, 3}}) {
        for (const std::string& position : boards(rows, columns, moves)) {
            for (const Settings& mode : {Settings{{"computeOutcome", "false"}},
                                         Settings{{"startContractPart", "3"}, {"useCompression", "false"}},
                                         Settings{{"computeOutcome", "false"}, {"scoreTableMB", "1"}}}) {
                Settings settings = {{"isAmerican", "false"}, {"GivenPosition", position}};
                settings.insert(settings.end(), mode.begin(), mode.end());
                const ComputationResult packed = computedOn(true, settings);
                const ComputationResult text = computedOn(false, settings);
                EXPECT_EQ(packed.result, text.result) << position << " " << mode[0].first;
                EXPECT_EQ(packed.iterations, text.iterations) << position << " " << mode[0].first;
                EXPECT_GT(packed.iterations, 0);
            }
        }
    }
}

// The text by which the duplicates among children are found keeps the padded contract.
TEST(PackedScore, PositionTextPadsTheContract)
{
    ScoreNode node;
    node.position = "BLC*F";
    for (const int contract : {0, 7, 10, 42, 99, 100, 250}) {
        node.contract = static_cast<unsigned char>(contract);
        EXPECT_EQ(node.positionString(), "BLC*F " + paddedNumber(contract) + " ");
    }
}
