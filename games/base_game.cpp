/*
 * Keeps the registry of game prototypes and implements BaseGame in its two roles. As an envelope
 * it holds a cloned game in p_baseGame and passes calls on to it. As the base class of that game,
 * with p_baseGame null, the same method takes its other branch, which is therefore both the
 * default for a game that does not override it and the answer of an envelope without a game.
 * Children are stored in the inner game, and the getters read them there.
 */
#include "games/base_game.h"

#include "foundation/diagnostic.h"
#include "games/start_position.h"


namespace {

std::vector<std::unique_ptr<BaseGame>>& prototypes()
{
    // Built on the first call, so a game that registers while other static objects are still being
    // initialised finds the list ready.
    static std::vector<std::unique_ptr<BaseGame>> list;
    return list;
}

}

int registerGame(std::unique_ptr<BaseGame> prototype)
{
    prototypes().push_back(std::move(prototype));
    return static_cast<int>(prototypes().size()) - 1;
}

int gameCount()
{
    return static_cast<int>(prototypes().size());
}

const BaseGame* gamePrototype(int index)
{
    if (index < 0 || index >= gameCount())
        return nullptr;
    // The registry keeps ownership. The pointer stays valid when more games register, since the
    // vector then moves its unique_ptrs and not the games.
    return prototypes()[index].get();
}

BaseGame::BaseGame(int gameIndex)
{
    // An unknown index leaves p_baseGame null. Construction still succeeds, so the message is the
    // only sign of it.
    if (const BaseGame* prototype = gamePrototype(gameIndex))
        p_baseGame.reset(prototype->clone());
    else
        Diagnostic() << "BaseGame error : unknown game";
}

BaseGame::BaseGame(const std::string& position) : BaseGame(chosenGame)
{
    setFromString(position);
}

BaseGame::BaseGame(const Line& line) : BaseGame(chosenGame)
{
    setFromLine(line);
}

// A deep copy: clone gives the new envelope a game of its own. When a concrete game is copied in
// turn, its p_baseGame is null, so the recursion ends there.
BaseGame::BaseGame(const BaseGame& other)
    : p_baseGame(other.p_baseGame ? other.p_baseGame->clone() : nullptr),
      lineChildren(other.lineChildren),
      stringChildren(other.stringChildren)
{
}

BaseGame& BaseGame::operator=(const BaseGame& other)
{
    if (this != &other) {
        p_baseGame.reset(other.p_baseGame ? other.p_baseGame->clone() : nullptr);
        lineChildren = other.lineChildren;
        stringChildren = other.stringChildren;
    }
    return *this;
}

BaseGame::~BaseGame() = default;

std::string BaseGame::lineToString(const Line& line)
{
    return BaseGame(line).toString();
}

std::string BaseGame::compressed(const std::string& position)
{
    return BaseGame(chosenGame).compressString(position);
}

std::string BaseGame::uncompressed(const std::string& position)
{
    return BaseGame(chosenGame).uncompressString(position);
}

const LineList& BaseGame::getLineChildren() const
{
    // The list is returned by reference, so the next computation changes what the caller sees.
    return p_baseGame ? p_baseGame->lineChildren : lineChildren;
}

const TextList& BaseGame::getStringChildren() const
{
    return p_baseGame ? p_baseGame->stringChildren : stringChildren;
}

BaseGame* BaseGame::clone() const
{
    // A concrete game has to override this, or its copies would be plain BaseGame objects without
    // its methods.
    return new BaseGame(*this);
}

std::string BaseGame::toString() const
{
    return p_baseGame ? p_baseGame->toString() : std::string();
}

void BaseGame::writeText(std::string& text) const
{
    if (p_baseGame)
        p_baseGame->writeText(text);
    else
        text = toString();
}

Line BaseGame::toLine() const
{
    return p_baseGame ? p_baseGame->toLine() : Line();
}

std::string BaseGame::sizeText() const
{
    return p_baseGame ? p_baseGame->sizeText() : std::string();
}

std::string BaseGame::sizeTitle() const
{
    return p_baseGame ? p_baseGame->sizeTitle() : std::string("Cells ");
}

void BaseGame::setFromLine(const Line& line)
{
    if (p_baseGame)
        p_baseGame->setFromLine(line);
}

void BaseGame::setFromString(const std::string& position)
{
    if (p_baseGame)
        p_baseGame->setFromString(position);
}

int BaseGame::gameFamily() const
{
    return p_baseGame ? p_baseGame->gameFamily() : 0;
}

std::uint32_t BaseGame::lineTerminator() const
{
    return p_baseGame ? p_baseGame->lineTerminator() : 0;
}

// A concrete game overrides one of the two child computations; the other converts its result.
void BaseGame::computeLineChildren()
{
    if (p_baseGame) {
        p_baseGame->computeLineChildren();
        return;
    }
    // At least one of the two computations must be overridden, otherwise each would call the other
    // without end. Children are converted through a new BaseGame of chosenGame, so the game that
    // computes them has to be the chosen one.
    computeStringChildren();
    lineChildren.clear();
    for (const std::string_view child : stringChildren)
        lineChildren.add(BaseGame(std::string(child)).toLine());
    // Different texts can give the same line, so the order and uniqueness of stringChildren do not
    // carry over.
    lineChildren.sortAndMerge();
}

void BaseGame::computeStringChildren()
{
    if (p_baseGame) {
        p_baseGame->computeStringChildren();
        return;
    }
    computeLineChildren();
    stringChildren.clear();
    for (const std::span<const std::uint32_t> child : lineChildren)
        stringChildren.add(BaseGame(Line(child.begin(), child.end())).toString());
    stringChildren.sortAndMerge();
}

void BaseGame::normalize()
{
    if (p_baseGame)
        p_baseGame->normalize();
}

void BaseGame::fillMoveOrdering(MoveOrdering& ordering) const
{
    if (p_baseGame)
        p_baseGame->fillMoveOrdering(ordering);
}

bool BaseGame::isSplit() const
{
    return p_baseGame ? p_baseGame->isSplit() : false;
}

void BaseGame::writeLineComponents(LineList& components) const
{
    if (p_baseGame) {
        p_baseGame->writeLineComponents(components);
        return;
    }
    components.clear();
    components.add(toLine());
}

std::vector<Line> BaseGame::lineComponents() const
{
    LineList components;
    writeLineComponents(components);
    std::vector<Line> lines;
    // A span owns no data, so each component is copied before the local list goes away.
    for (const std::span<const std::uint32_t> component : components)
        lines.emplace_back(component.begin(), component.end());
    return lines;
}

bool BaseGame::isTerminal() const
{
    return p_baseGame ? p_baseGame->isTerminal() : true;
}

double BaseGame::searchCostEstimate() const
{
    return p_baseGame ? p_baseGame->searchCostEstimate() : 10.0;
}

signed char BaseGame::immediateOutcome() const
{
    return p_baseGame ? p_baseGame->immediateOutcome() : 0;
}

bool BaseGame::worthKeepingChildren() const
{
    return p_baseGame ? p_baseGame->worthKeepingChildren() : false;
}

Line BaseGame::treeSeedLine() const
{
    return p_baseGame ? p_baseGame->treeSeedLine() : Line();
}

std::string BaseGame::compressString(const std::string& position) const
{
    // A game without a compressed form gets the text back unchanged from both methods, so
    // compressing and uncompressing still cancel out.
    return p_baseGame ? p_baseGame->compressString(position) : position;
}

std::string BaseGame::uncompressString(const std::string& position) const
{
    return p_baseGame ? p_baseGame->uncompressString(position) : position;
}

void BaseGame::draw(DrawingRecord& record) const
{
    if (p_baseGame)
        p_baseGame->draw(record);
}

bool BaseGame::hasDrawing() const
{
    return p_baseGame ? p_baseGame->hasDrawing() : true;
}

Interface BaseGame::interface() const
{
    return p_baseGame ? p_baseGame->interface() : Interface();
}

void BaseGame::publishStartPosition() const
{
    if (p_baseGame)
        p_baseGame->publishStartPosition();
}

std::string BaseGame::startPositionTitle() const
{
    return p_baseGame ? p_baseGame->startPositionTitle() : std::string();
}

std::string BaseGame::positionTextFault(std::string_view text) const
{
    // The default is a refusal, unlike in startPositionFault, where it is the empty text that
    // means no fault.
    return p_baseGame ? p_baseGame->positionTextFault(text) : std::string("this game reads no position text");
}

std::string BaseGame::startPositionFault() const
{
    return p_baseGame ? p_baseGame->startPositionFault() : std::string();
}
