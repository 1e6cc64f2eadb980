#ifndef VINX_GAMES_BOARDS_SPLIT_BOARD_H
#define VINX_GAMES_BOARDS_SPLIT_BOARD_H

#include "games/boards/board.h"

#include <string>
#include <vector>

struct CellMask;

// A board that falls apart into its connected parts and takes a canonical form under
// the symmetries of the rectangle: the normal form of Cram and Dots-and-Boxes positions.
class SplitBoard : public Board {
public:
    BaseGame* clone() const override;
    void normalize() override;
    bool isSplit() const override;
    void writeLineComponents(LineList& components) const override;

    // The symmetry group of canonicalize: 0 left-right, 1 upside-down, 2 both, 3 or more all eight.
    virtual int symmetryKind() const;
    // Called by normalize after the split and before the sort.
    virtual void afterSplit();

    // Labels the connected parts of `current` (cells other than "G", orthogonally adjacent)
    // 1, 2, ... in the row-major order of their first cell; returns their number.
    int labelParts();
    // Turns every cell outside part number part into "G".
    void keepPart(int part);
    // Cuts `current` down to the smallest rectangle holding all its cells other than "G".
    void crop();
    // Replaces `current` by its smallest image in byte order among those the group allows.
    void canonicalize(int group);

    const std::vector<int>& getLabels() const { return labels; }

protected:
    // One per cell of `current`: 0 for "G", -1 not yet reached, k for part number k.
    std::vector<int> labels;
    int unreached = 0;

private:
    // The normal parts of one component that has a fast form, appended to normalized.
    void appendNormalParts(const CellMask& mask, std::string& text, std::vector<std::string>& normalized, bool isLast);
    void fillPart(int first, int part);
    int bestImage(int group) const;
    void applyImage(int number);
};

#endif
