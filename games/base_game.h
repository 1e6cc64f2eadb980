#ifndef VINX_GAMES_BASE_GAME_H
#define VINX_GAMES_BASE_GAME_H

#include "foundation/interface.h"
#include "games/drawing_record.h"
#include "games/line.h"
#include "games/packed_list.h"
#include "vocabulary/module_numbers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MoveOrdering;

// The one interface to a game, and its envelope: code outside the games builds a
// BaseGame for the chosen game and calls it; the envelope forwards every operation
// to a concrete game cloned from a registered prototype.
class BaseGame {
public:
    BaseGame() = default;
    explicit BaseGame(int gameIndex);
    explicit BaseGame(const std::string& position);
    explicit BaseGame(const Line& line);
    BaseGame(const BaseGame& other);
    BaseGame& operator=(const BaseGame& other);
    virtual ~BaseGame();

    static std::string lineToString(const Line& line);
    // compressString and uncompressString of the chosen game.
    static std::string compressed(const std::string& position);
    static std::string uncompressed(const std::string& position);

    // The children found by the last child computation, wherever it ran: sorted, each once.
    const LineList& getLineChildren() const;
    const TextList& getStringChildren() const;

    virtual BaseGame* clone() const;
    virtual std::string toString() const;
    // The position string written into text, whose buffer is reused.
    virtual void writeText(std::string& text) const;
    virtual Line toLine() const;
    virtual std::string sizeText() const;
    virtual std::string sizeTitle() const;
    virtual void setFromLine(const Line& line);
    virtual void setFromString(const std::string& position);
    virtual int gameFamily() const;
    virtual std::uint32_t lineTerminator() const;
    virtual void computeLineChildren();
    virtual void computeStringChildren();
    virtual void normalize();
    virtual void fillMoveOrdering(MoveOrdering& ordering) const;
    virtual bool isSplit() const;
    // The independent components of the position, each as a line, written into a list
    // whose buffers are reused; lineComponents gives them as separate lines.
    virtual void writeLineComponents(LineList& components) const;
    std::vector<Line> lineComponents() const;
    virtual bool isTerminal() const;
    virtual double searchCostEstimate() const;
    virtual signed char immediateOutcome() const;
    // Whether moving and normalising cost so much that a search should keep the normal
    // children of the positions it meets again rather than compute them anew.
    virtual bool worthKeepingChildren() const;
    // A small start position of the chosen variant whose complete tree a misère search
    // that has no trees computes first: most of the components it meets are of that
    // kind. An empty line when the game has none.
    virtual Line treeSeedLine() const;
    virtual std::string compressString(const std::string& position) const;
    virtual std::string uncompressString(const std::string& position) const;
    virtual void draw(DrawingRecord& record) const;
    virtual bool hasDrawing() const;
    virtual Interface interface() const;
    virtual void publishStartPosition() const;
    virtual std::string startPositionTitle() const;
    // Why a text is not a position of the game as the game writes it, or an empty text;
    // it depends on nothing but the text. Games that read no text refuse every one.
    virtual std::string positionTextFault(std::string_view text) const;
    // Why the start position that the game's parameters give cannot be computed, or an
    // empty text; it reads the parameters as publishStartPosition does.
    virtual std::string startPositionFault() const;

protected:
    std::unique_ptr<BaseGame> p_baseGame;
    LineList lineChildren;
    TextList stringChildren;
};

// Registry of game prototypes, in the fixed order Dots-and-Boxes 0, Cram 1, Sprouts 2.
int registerGame(std::unique_ptr<BaseGame> prototype);
int gameCount();
const BaseGame* gamePrototype(int index);

#endif
