/*
 * Answers the game interface from a position held as one line of codes. Counting lands, testing
 * for the end and cutting into components scan that line directly for the 310 closing each land.
 * Only move generation here asks for built lands; it hands them back afterwards and marks the
 * structure stale. Normalising likewise rewrites the line alone.
 */
#ifndef VINX_GAMES_SPROUTS_POSITION_H
#define VINX_GAMES_SPROUTS_POSITION_H

#include "games/base_game.h"
#include "games/sprouts/land.h"
#include "games/sprouts/structure.h"

// A Sprouts position: independent lands, ended by 311; the Sprouts game behind the
// game interface. Its line is always up to date between two operations.
class Position : public Structure<Land>, public BaseGame {
public:
    static constexpr std::uint32_t marker = spr::PositionEnd;
    static constexpr bool hasParts = true;

    std::uint32_t endMarker() const override { return marker; }

    BaseGame* clone() const override;
    std::string toString() const override;
    void writeText(std::string& text) const override;
    Line toLine() const override;
    std::string sizeText() const override;
    std::string sizeTitle() const override;
    void setFromLine(const Line& line) override;
    void setFromString(const std::string& position) override;
    int gameFamily() const override;
    std::uint32_t lineTerminator() const override;
    // A move changes one land, so a child is the other lands followed by that land's child: with
    // lands A and B, a move in A gives B, A', 311.
    void computeLineChildren() override;
    void normalize() override;
    void fillMoveOrdering(MoveOrdering& ordering) const override;
    bool isSplit() const override;
    void writeLineComponents(LineList& components) const override;
    bool isTerminal() const override;
    double searchCostEstimate() const override;
    signed char immediateOutcome() const override;
    bool worthKeepingChildren() const override { return true; }
    Line treeSeedLine() const override;
    bool hasDrawing() const override;
    Interface interface() const override;
    void publishStartPosition() const override;
    std::string startPositionTitle() const override;
    std::string positionTextFault(std::string_view text) const override;
    std::string startPositionFault() const override;
};

#endif
