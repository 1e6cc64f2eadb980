/*
 * Checks the fixed list of games and how a game object behaves when its index names no game: one
 * diagnostic at construction, then quiet default answers.
 */
#include "games/base_game.h"
#include "games/start_position.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

TEST(BaseGame, RegistryHasTheThreeGamesInTheirFixedOrder)
{
    EXPECT_EQ(gameCount(), 3);
    for (int index = 0; index < 3; ++index)
        EXPECT_NE(gamePrototype(index), nullptr);
    EXPECT_EQ(gamePrototype(3), nullptr);
}

TEST(BaseGame, UnknownIndexPrintsOnceAndAnswersDefaults)
{
    for (int index : {3, -1}) {
        DiagnosticCapture capture;
        BaseGame game(index);
        EXPECT_EQ(capture.text(), "BaseGame error : unknown game\n");
        // A second capture begins after construction, so a message from the calls below would show
        // apart from the first one.
        DiagnosticCapture capture2;
        EXPECT_EQ(game.toString(), "");
        EXPECT_TRUE(game.toLine().empty());
        EXPECT_EQ(game.searchCostEstimate(), 10.0);
        EXPECT_EQ(game.sizeTitle(), "Cells ");
        EXPECT_TRUE(game.isTerminal());
        EXPECT_EQ(game.lineComponents(), std::vector<Line>{Line{}});
        EXPECT_EQ(game.compressString("abc"), "abc");
        EXPECT_EQ(capture2.text(), "");
    }
}
