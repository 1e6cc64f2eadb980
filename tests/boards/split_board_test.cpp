/*
 * Checks the whole path from a typed board text to its normal form: labelling the connected parts,
 * isolating one part, cropping it, choosing its canonical image, and sorting the resulting
 * components. In the texts the star closes the first row, so its position gives the width, and "G"
 * marks a cell outside the area. The single steps are tested with fixed tables, and canonicalize()
 * is also compared with a slow, separate calculation on random tables. The last tests cover how
 * several components are reported and listed.
 */
#include "games/boards/split_board.h"

#include "board_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

SplitBoard splitBoard(const std::string& text)
{
    SplitBoard game;
    game.setFromString(text);
    return game;
}

// The image of a table written out cell by cell from the formulas of the eight symmetries,
// independently of the walk the game uses.
BoardTable imageOf(const BoardTable& table, int number)
{
    const int rows = table.rows;
    const int columns = table.columns;
    BoardTable image;
    // Images 4 to 7 swap rows and columns, so a 2x3 table gives a 3x2 image.
    image.rows = number < 4 ? rows : columns;
    image.columns = number < 4 ? columns : rows;
    for (int i = 0; i < image.rows; ++i) {
        for (int j = 0; j < image.columns; ++j) {
            // The number works as three bits: 1 flips the source row, 2 flips the source column,
            // and 4 swaps i and j. Image 5, for example, is 4 + 1 and reads cell (rows - 1 - j,
            // i). The cells are appended row by row, so the loops must keep i outside and j
            // inside.
            switch (number) {
            case 0: image.cells += table.cell(i, j); break;
            case 1: image.cells += table.cell(rows - 1 - i, j); break;
            case 2: image.cells += table.cell(i, columns - 1 - j); break;
            case 3: image.cells += table.cell(rows - 1 - i, columns - 1 - j); break;
            case 4: image.cells += table.cell(j, i); break;
            case 5: image.cells += table.cell(rows - 1 - j, i); break;
            case 6: image.cells += table.cell(j, columns - 1 - i); break;
            default: image.cells += table.cell(rows - 1 - j, columns - 1 - i); break;
            }
        }
    }
    return image;
}

// The canonical table by brute force: every allowed image written out, the smallest kept.
BoardTable naiveCanonical(const BoardTable& table, int group)
{
    // Group 0 allows only the left-right mirror, group 1 only the upside-down one, and group 2
    // both and their combination. Groups 3 and 4 share the last list, which adds the four
    // transposed images.
    std::vector<int> allowed = group == 0 ? std::vector<int>{0, 2}
        : group == 1                      ? std::vector<int>{0, 1}
        : group == 2                      ? std::vector<int>{0, 1, 2, 3}
                                          : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // A wide table must stay wide, so its transposed images drop out. For groups 0 to 2 there are
    // none to remove.
    if (table.rows < table.columns)
        std::erase_if(allowed, [](int number) { return number >= 4; });
    // A tall table is turned on its side when the group has transposed images, so just those
    // remain. In groups 0 to 2 it stays tall. A square table passes both filters with its full
    // list.
    if (table.rows > table.columns && group >= 3)
        std::erase_if(allowed, [](int number) { return number < 4; });
    // The filters leave at least two images in every group, so front() exists.
    BoardTable best = imageOf(table, allowed.front());
    for (int number : allowed) {
        const BoardTable image = imageOf(table, number);
        // The remaining images share one shape, so comparing the cell strings is enough. '0' sorts
        // before 'G' and 'G' before 'X', which pushes blocked cells towards the end.
        if (image.cells < best.cells)
            best = image;
    }
    return best;
}

BoardTable randomTable(std::mt19937& random, const std::string& alphabet)
{
    BoardTable table;
    table.rows = std::uniform_int_distribution<int>(1, 5)(random);
    table.columns = std::uniform_int_distribution<int>(1, 5)(random);
    // Both bounds of the distribution are inclusive, hence the - 1. A letter repeated in the
    // alphabet is drawn more often: "00G" gives two area cells for each "G" on average.
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int cell = 0; cell < table.rows * table.columns; ++cell)
        table.cells += alphabet[letter(random)];
    return table;
}

}

TEST(SplitBoard, NormalForms)
{
    // The expected order of components is plain character order: '*' comes before '0', and '0'
    // before 'F'. So "0*F" precedes "00*00F", which precedes "00*F".
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The transposed image read bottom-up is the smallest; rows never exceed columns.
        {"000*0GG000000E", "0000*00G000G0F"},
        // One part, connected through its bottom row; the upside-down image wins.
        {"0G0*000E", "000*0G0F"},
        {"0G0*GGG0G0E", "0*F0*F0*F0*F"},
        {"GG*GGE", ""},
        {"G*E", ""},
        {"", ""},
        // A component ending in "F" is kept as written, canonical or not.
        {"0G*G0F", "0G*G0F"},
        {"000*000F", "000*000F"},
        {"00*00E", "00*00F"},
        {"0*0E", "00*F"},
        {"0*E", "0*F"},
        {"0G*00E", "00*0GF"},
        // Parts are cropped and each put in canonical form; components are sorted.
        {"00G0*00G000G0E", "000*000F000*F"},
        {"000*E0*F", "0*F000*F"},
        {"GGGG*G00GG0GGGGGGE", "00*0GF"},
        {"0*0E00*00E0*F", "0*F00*00F00*F"},
        // Characters of other games belong to the area.
        {"0X*00E", "00*0XF"},
    };
    for (const auto& [text, normal] : cases) {
        SCOPED_TRACE(text);
        SplitBoard game = splitBoard(text);
        game.normalize();
        EXPECT_EQ(game.toString(), normal);
    }
}

// Label 0 marks a cell outside the area, and the parts are numbered from 1 in reading order. In
// "GG0*0G000GE" the right-hand column is met first and becomes part 1, and the three cells at the
// lower left become part 2. A text with a second star gives no parts and an empty label list.
TEST(SplitBoard, LabelsPartsInTheOrderOfTheirFirstCell)
{
    struct Case {
        std::string text;
        int parts;
        std::vector<int> labels;
    };
    const std::vector<Case> cases = {
        {"0G0*GGG0G0E", 4, {1, 0, 2, 0, 0, 0, 3, 0, 4}},
        {"0G0*000E", 1, {1, 0, 1, 1, 1, 1}},
        {"GG*GGE", 0, {0, 0, 0, 0}},
        {"G0G*0G0*G0GE", 0, {}},
        {"GG0*0G000GE", 2, {0, 0, 1, 2, 0, 1, 2, 2, 0}},
        // Diagonal cells are no neighbours; other letters are area.
        {"XG*GXE", 2, {1, 0, 0, 2}},
    };
    for (const Case& position : cases) {
        SCOPED_TRACE(position.text);
        SplitBoard game;
        printedBy([&] { game.setFromString(position.text); });
        EXPECT_EQ(game.labelParts(), position.parts);
        EXPECT_EQ(game.getLabels(), position.labels);
    }
}

TEST(SplitBoard, KeepPartThenCropIsolatesOnePart)
{
    SplitBoard game = splitBoard("0G0*GGG0G0E");
    ASSERT_EQ(game.labelParts(), 4);
    // The labels made just above give 3 to the lower-left corner. The cells of the other parts
    // turn into "G" while the table keeps its size, and only crop() shrinks it.
    game.keepPart(3);
    EXPECT_EQ(game.currentString(), "GGG*GGG0GGE");
    game.crop();
    EXPECT_EQ(game.currentString(), "0*E");
}

TEST(SplitBoard, Crop)
{
    // Border rows and columns made up of "G" alone are removed, while a "G" inside the remaining
    // rectangle stays. A table with no area shrinks to a single "G" instead of vanishing, and the
    // closing letter is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GGGG*G00GG0GGGGGGE", "00*0GE"},
        {"00*00F", "00*00F"},
        {"GGG*G0GF", "0*F"},
        {"GG*GGE", "G*E"},
        {"G0G*G0GE", "0*0E"},
    };
    for (const auto& [text, cropped] : cases) {
        SCOPED_TRACE(text);
        SplitBoard game = splitBoard(text);
        game.crop();
        EXPECT_EQ(game.currentString(), cropped);
    }
}

TEST(SplitBoard, CanonicalizeChoosesAmongTheImagesOfTheGroup)
{
    struct Case {
        std::string text;
        int group;
        std::string canonical;
    };
    // The same 2x3 table gives a different result for each small group: mirroring moves its "G" to
    // the upper right, turning it upside down to the lower left, and both together to the lower
    // right. "0G*0000E" stays 3x2 in group 2 but becomes 2x3 in group 4. The closing "E" is not
    // changed to "F" here.
    const std::vector<Case> cases = {
        {"G00*000E", 0, "00G*000E"},
        {"G00*000E", 1, "000*G00E"},
        {"G00*000E", 2, "000*00GE"},
        {"G00*000E", 4, "000*00GE"},
        {"0G*0000E", 2, "00*000GE"},
        {"0G*0000E", 4, "000*00GE"},
        {"G0*00E", 3, "00*0GE"},
    };
    for (const Case& position : cases) {
        SCOPED_TRACE(position.text + " group " + std::to_string(position.group));
        SplitBoard game;
        printedBy([&] { game.setFromString(position.text); });
        game.canonicalize(position.group);
        EXPECT_EQ(game.currentString(), position.canonical);
    }
}

TEST(SplitBoard, CanonicalizeAgreesWithBruteForce)
{
    // A fixed seed repeats the same tables on each run, so a failure can be reproduced.
    std::mt19937 random(2024);
    for (int trial = 0; trial < 2000; ++trial) {
        // Even trials add "X", a letter that is neither plain area nor blocked, to check that it
        // takes part in the comparison.
        const BoardTable table = randomTable(random, trial % 2 ? "0G" : "0GX");
        for (int group = 0; group <= 4; ++group) {
            SCOPED_TRACE(table.getString() + " group " + std::to_string(group));
            SplitBoard game = splitBoard(table.getString());
            game.canonicalize(group);
            const BoardTable expected = naiveCanonical(table, group);
            EXPECT_EQ(game.currentTable().cells, expected.cells);
            // The dimensions are compared too, because a 2x3 and a 3x2 table can have the same
            // cell string.
            EXPECT_EQ(game.currentTable().rows, expected.rows);
            EXPECT_EQ(game.currentTable().columns, expected.columns);
        }
    }
}

// Every symmetric image of a board is the same position, so it has the same normal form,
// and that form is its own normal form even when not marked canonical.
TEST(SplitBoard, SymmetricImagesShareOneNormalFormWhichIsStable)
{
    std::mt19937 random(77);
    for (int trial = 0; trial < 1000; ++trial) {
        const BoardTable table = randomTable(random, "00G");
        const std::string normal = normalForm(table.getString());
        SCOPED_TRACE(table.getString() + " -> " + normal);
        for (int number = 1; number < 8; ++number)
            EXPECT_EQ(normalForm(imageOf(table, number).getString()), normal) << "image " << number;
        EXPECT_EQ(normalForm(normal), normal);
        // A component ending in "F" is kept as written, so the check above would pass without any
        // calculation. Changing the mark to "E" forces the form to be worked out again.
        std::string unmarked = normal;
        std::replace(unmarked.begin(), unmarked.end(), 'F', 'E');
        EXPECT_EQ(normalForm(unmarked), normal);
    }
}

TEST(SplitBoard, IsSplitOnceNormalizeHasProducedTwoComponents)
{
    SplitBoard game = splitBoard("0G0*000E");
    EXPECT_FALSE(game.isSplit());
    game.normalize();
    EXPECT_FALSE(game.isSplit());

    // The board already has two separate columns, yet isSplit() stays false until normalize() has
    // turned them into components. Each 2x1 column is laid on its side and becomes "00*F".
    game.setFromString("0G0*0G0E");
    EXPECT_FALSE(game.isSplit());
    game.normalize();
    EXPECT_TRUE(game.isSplit());
    EXPECT_EQ(game.toString(), "00*F00*F");
}

TEST(SplitBoard, LineComponentsGiveOneLinePerComponent)
{
    const SplitBoard game = splitBoard("00*F0*0E000*F");
    EXPECT_EQ(game.lineComponents(), (std::vector<Line>{lineOf("00*F"), lineOf("0*0E"), lineOf("000*F")}));
    // The components come back in typed order, neither sorted nor normalized, and the current
    // component is still the first one.
    EXPECT_EQ(game.currentString(), "00*F");
    EXPECT_TRUE(splitBoard("").lineComponents().empty());
}
