#ifndef VINX_GAMES_BOARDS_CRAM_H
#define VINX_GAMES_BOARDS_CRAM_H

#include "games/boards/cram_base.h"

struct CellMask;

// Cram: a move covers two orthogonally adjacent empty cells with a domino.
class Cram : public CramBase {
public:
    BaseGame* clone() const override;
    int gameFamily() const override;
    void computeStringChildren() override;
    void computeLineChildren() override;
    void fillMoveOrdering(MoveOrdering& ordering) const override;
    bool isTerminal() const override;
    signed char immediateOutcome() const override;
    Interface interface() const override;
    std::string startPositionTitle() const override;
    void publishStartPosition() const override;
    std::string positionTextFault(std::string_view text) const override;
    std::string startPositionFault() const override;

    // Turns into "G" every cell without an empty orthogonal neighbour: such a cell can
    // never be covered.
    void removeDeadCells();

private:
    struct ChildTexts;
    static ChildTexts& childTexts();
    // The texts of the children, sorted, equal ones merged; shared by both child forms.
    const ChildTexts& sortedChildTexts();
    // The children of one component that has a fast form.
    void addFastChildren(int component, const CellMask& mask, ChildTexts& children);
    // One child of a component without a fast form, by the moves on `current`.
    void playChild(int component, int firstCell, int secondCell, std::string& child);
};

#endif
