#ifndef VINX_GAMES_BOARDS_DOTS_AND_BOXES_H
#define VINX_GAMES_BOARDS_DOTS_AND_BOXES_H

#include "games/boards/dots_line_move.h"
#include "games/boards/dots_settings.h"
#include "games/boards/split_board.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Dots-and-Boxes computed as Strings-and-Coins. On the table of a board of R × C boxes,
// cells with both coordinates even are coin positions ("A" two arrows, "B" one, "C" none,
// "G" captured), cells with one odd coordinate are strings ("L", or "G" once cut), and
// the others are dots ("G"). Arrows tie a coin to the ground and are counted, not placed.
//
// A move that lays coins open hands them to the opponent, who takes them at the start of
// its turn: they travel as freeCoins in the child's prefix "J…K". The last pair of an
// opened chain (two pairs of a loop) stays on the board as a placeholder component, so
// that its new owner may still decline it.
class DotsAndBoxes : public SplitBoard {
public:
    // Coins the player to move takes before moving.
    int freeCoins = 0;

    BaseGame* clone() const override;
    // Parsing drops a prefix: the coins in hand start at 0.
    void setFromString(const std::string& position) override;
    void setFromLine(const Line& line) override;
    std::string sizeText() const override;
    std::string sizeTitle() const override;
    int gameFamily() const override;
    void computeStringChildren() override;
    void fillMoveOrdering(MoveOrdering& ordering) const override;
    bool isTerminal() const override;
    signed char immediateOutcome() const override;
    std::string compressString(const std::string& position) const override;
    std::string uncompressString(const std::string& position) const override;
    Interface interface() const override;
    void publishStartPosition() const override;
    std::string startPositionTitle() const override;
    std::string positionTextFault(std::string_view text) const override;
    std::string startPositionFault() const override;
    std::string prefixString() const override;
    std::string cellColor(int row, int column) const override;
    // A whole board as a player draws it: dots, the drawn lines, the taken boxes shaded;
    // chains and coins of another shape keep the coin drawing.
    void draw(DrawingRecord& record) const override;
    void afterSplit() override;

    // The coins the player to move can still be sure of, the maximum in the high byte and
    // the minimum in the low byte; noBound leaves out the ultra-weak bound.
    int scoreRange(bool noBound) const;
    // Number of coins ("A", "B", "C" on coin positions) over all components.
    int coinCount() const;
    // One component in which every arrow can lie on a side of the board: a board of boxes
    // that no split nor simplification has turned into chains and coins of another shape.
    bool isWholeBoard() const;
    // The lines of a whole board, one per distinct normalised child, in the order of the
    // first line of each; empty for any other position, and without chain opening, whose
    // children are whole turns.
    std::vector<DotsLineMove> lineMoves() const;

    // The start table of the settings' board, or the given position.
    static std::string startString(const DotsSettings& settings);
    static std::string americanString(int boxRows, int boxColumns);
    static std::string swedishString(int boxRows, int boxColumns);
    static std::string icelandicString(int boxRows, int boxColumns);

    // Capture marking on `current`: a coin with exactly one string or arrow left becomes
    // "U" (was "C") or "V" (was "B"), its last string "M". True when it was marked.
    bool markCapturable(int row, int column);
    // Marks the capturable coins until none is left to mark; returns how many were marked.
    int spreadCapture();
    // After marking: the last pair of a chain, which its owner may decline.
    bool hasKeepSentePair() const;
    // After marking: two pairs of a loop, or four coins of a chain, all capturable.
    bool hasDoublePair() const;
    // Takes the coins that the cut at (row, column) lays open (every capturable coin for
    // (-1, -1)) and writes `current` back as component workingComponent.
    void openChain(int row, int column);
    // The number of coins minus 2 of a linear chain in `current`, or -1.
    int linearChainLength() const;

    // The component that `current` was loaded from, written back by openChain.
    int workingComponent = 0;

private:
    // Components of one row and three or seven columns: the placeholders, and their like.
    bool isPendingShape(int index) const;
    // Takes the pending pairs, adding the child in which the player declines them; true
    // when coins were taken.
    bool takePendingPairs();
    // The child in which the player hands the pending coins to the opponent.
    void addDeclinedChild(int coins);
    // Adds the board with `current` in place of component index as a child.
    void addChildWith(int index);
    // Adds the children of the cuts in component index; returns how many cells were cut.
    int addCuts(int index);
    // Without chain opening, the plain rules: a cut that captures a coin is followed by a
    // further cut of the same player; a child is the position after the turn's last cut.
    void addTurns(std::set<std::string>& reached);
    // Removes the coins left without string nor arrow around the cut at (row, column).
    int captureAround(int row, int column);
    void removeMarks();
    int stringsOf(int row, int column) const;
    bool isOnTable(int row, int column) const;
    // Step of hasDoublePair: steps further capturable coins left to reach from (row, column).
    bool reachesCapturable(int row, int column, int from, int steps) const;

    // Simplifications after a split.
    bool makeCaterpillar();
    bool flipRightAngles();
    void dropKnownComponents();
};

#endif
