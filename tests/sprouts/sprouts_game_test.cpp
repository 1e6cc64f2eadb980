/*
 * Checks what Position offers the rest of the program for Sprouts: a settings tab, a start line
 * and title derived from the settings, and the move ordering record. Settings and start position
 * are reached through sproutsSettings() and startPosition(); a test writes fields there, calls a
 * method on a fresh Position and compares the outcome. Ordering tests go through orderingValues,
 * which builds its Position from a text.
 */
#include "vocabulary/move_ordering.h"
#include "games/sprouts/sprouts_settings.h"
#include "games/sprouts/sprouts_text.h"
#include "games/start_position.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

namespace {

// The pointer goes into the tab's own list, so the tab must outlive it. The first match wins; an
// unknown name gives null.
const Parameter* linked(const Interface& tab, const std::string& name)
{
    for (const Parameter& parameter : tab.parameters)
        if (parameter.linkName == name)
            return &parameter;
    return nullptr;
}

// The text is used as typed, without normalising. Pass a record to read the conjecture hint as
// well, since the return value holds just the numbers.
std::vector<int> orderingValues(const std::string& text, MoveOrdering* record = nullptr)
{
    MoveOrdering ordering;
    sprouts(text).fillMoveOrdering(ordering);
    if (record)
        *record = ordering;
    return ordering.param;
}

}

TEST(SproutsGameTest, TabLinksTheStartSettings)
{
    const Interface tab = Position().interface();
    EXPECT_EQ(tab.name, "Sprouts");
    ASSERT_EQ(tab.parameters.size(), 9u);
    const struct {
        const char* name;
        int kind;
        int row;
        int column;
    } links[] = {
        {"StartingSpots", Parameter::Integer, 0, 2},
        {"Topology", Parameter::Integer, 2, 2},
        {"isGivenPosition", Parameter::Radio, 3, 0},
        {"givenPosition", Parameter::TextField, 3, 2},
        {"useExtendedConjecture", Parameter::CheckBox, 4, 0},
    };
    for (const auto& link : links) {
        const Parameter* parameter = linked(tab, link.name);
        // Ends the test when a link is missing, because the next lines dereference the pointer.
        ASSERT_NE(parameter, nullptr) << link.name;
        EXPECT_EQ(parameter->kind, link.kind) << link.name;
        EXPECT_EQ(parameter->row, link.row) << link.name;
        EXPECT_EQ(parameter->column, link.column) << link.name;
    }
    EXPECT_EQ(linked(tab, "StartingSpots")->intValue, 12);
    EXPECT_EQ(linked(tab, "StartingSpots")->minimum, 2);
    EXPECT_EQ(linked(tab, "Topology")->minimum, -99);
    EXPECT_EQ(linked(tab, "givenPosition")->text, "0*3+0.A|0.A");
    EXPECT_EQ(tab.parameters[0].text, "Classic empty position");
    EXPECT_TRUE(tab.parameters[0].boolValue);

    // Edits a copy of the tab; applyToLinks must then carry the 7 back into the shared settings.
    Interface committed = tab;
    for (Parameter& parameter : committed.parameters)
        if (parameter.linkName == "StartingSpots")
            parameter.intValue = 7;
    committed.applyToLinks();
    EXPECT_EQ(sproutsSettings().startingSpots, 7);
}

TEST(SproutsGameTest, PublishesTheStartLine)
{
    // Set beforehand, so that the check below shows publishing resets it.
    startPosition().isString = true;
    sproutsSettings().startingSpots = 5;
    sproutsSettings().topology = 1;
    Position().publishStartPosition();
    EXPECT_FALSE(startPosition().isString);
    EXPECT_EQ(startPosition().line, startLine(5, 1));

    // Five spots and topology 1 are still set, so the result shows that the given text takes
    // precedence.
    sproutsSettings().isGivenPosition = true;
    sproutsSettings().givenPosition = "2.2";
    Position().publishStartPosition();
    EXPECT_EQ(startPosition().line, textToLine("2.2"));
}

TEST(SproutsGameTest, StartPositionTitles)
{
    const struct {
        int spots;
        int topology;
        const char* title;
    } cases[] = {{12, 0, "p=12"}, {5, 1, "p=5 Torus"}, {6, -2, "p=6 Klein"}, {3, -1, "p=3 / topo=-1"}, {4, 2, "p=4 / topo=2"}};
    for (const auto& example : cases) {
        sproutsSettings().startingSpots = example.spots;
        sproutsSettings().topology = example.topology;
        EXPECT_EQ(Position().startPositionTitle(), example.title);
    }
    sproutsSettings().isGivenPosition = true;
    EXPECT_EQ(Position().startPositionTitle(), "0*3+0.A|0.A");
}

// The third values fit n * m for each pair of boundaries with n and m spots, plus floor(G * n * n
// / 2) for each boundary. In "1a1a+0", G = 1 and n = 4 give 8, and "0" gives floor(1 / 2) = 0. Its
// lives are 2 + 2 + 1 for "1a1a" and 3 for "0", which also makes 8.
TEST(SproutsGameTest, OrderingValues)
{
    // Lives, minus the lands, then the estimated children of each region.
    // "0*12": 66 pairs of one-spot boundaries plus 12 times floor(2^11 / 2).
    EXPECT_EQ(orderingValues("0*12"), (std::vector<int> {36, -1, 66 + 12 * 1024}));
    // "0@1": G = 2 * 1 + 1, one boundary of one spot.
    EXPECT_EQ(orderingValues("0@1"), (std::vector<int> {3, -1, 1}));
    // "0*2@-1": f = 2, G = 2 * 3 + 2.
    EXPECT_EQ(orderingValues("0*2@-1"), (std::vector<int> {6, -1, 2 + 2 * 4}));
    // "0*2@-2": G = 3 * 3 + 2 * 2 + 1.
    EXPECT_EQ(orderingValues("0*2@-2"), (std::vector<int> {6, -1, 2 + 2 * 7}));
    // "0@-3": G = 4 + 3 + 2.
    EXPECT_EQ(orderingValues("0@-3"), (std::vector<int> {3, -1, 4}));
    // Two lands: "1a1a" has G = 1 and one boundary of 4 spots; "0" gives 0.
    EXPECT_EQ(orderingValues("1a1a+0"), (std::vector<int> {8, -2, 8}));
    // An empty boundary counts -1 in the pairs and 1 on its own.
    EXPECT_EQ(orderingValues("0..0"), (std::vector<int> {6, -1, -1 - 1 + 1 + 4 * 3 / 2}));
    // Huge regions saturate instead of overflowing.
    EXPECT_EQ(orderingValues("0*99")[2], std::numeric_limits<int>::max());
}

// With the setting on, a run of at least 6 spots "0" loses the largest multiple of 6: 8 leaves 2,
// 13 leaves 1, 6 leaves none. A run of 5 gives no hint. In "0*12+0" the emptied land keeps its
// place, hence "+0".
TEST(SproutsGameTest, ExtendedConjectureHint)
{
    MoveOrdering record;
    orderingValues("0*8.1a1a", &record);
    EXPECT_EQ(record.conjecture, 0);

    sproutsSettings().useExtendedConjecture = true;
    const struct {
        const char* text;
        bool hint;
        const char* reduced;
    } cases[] = {
        {"0*8.1a1a", true, "0*2.1a1a"},
        {"0*13", true, "0"},
        {"0*6", true, ""},
        {"0*6.1a1a", true, "1a1a"},
        {"0*12+0", true, "+0"},
        {"0*7@1", true, "0@1"},
        {"0*5.1a1a", false, ""},
    };
    for (const auto& example : cases) {
        record = MoveOrdering();
        orderingValues(example.text, &record);
        EXPECT_EQ(record.conjecture, example.hint ? 1 : 0) << example.text;
        if (example.hint) {
            const Line reduced(record.conjecturePosition.begin(), record.conjecturePosition.end());
            EXPECT_EQ(lineToText(reduced), example.reduced) << example.text;
        }
    }
}
