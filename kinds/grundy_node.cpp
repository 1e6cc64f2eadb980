#include "kinds/grundy_node.h"

#include "bases/base_registry.h"
#include "engine/computation_settings.h"
#include "foundation/error_slot.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/nimber_node.h"
#include "kinds/check_priority.h"
#include "kinds/child_walk.h"
#include "kinds/reused_game.h"
#include "vocabulary/outcome.h"

#include <algorithm>
#include <cstdio>

namespace {

BaseRegistry& registry() { return BaseRegistry::instance(); }

// The nimber the database holds for a position, or -1.
int storedNimber(const std::string& text, bool check)
{
    if (!registry().findPosition(text, NimberNode::nimberBase, check))
        return -1;
    return registry().currentByteValue();
}

}

bool GrundyNode::useBitBoards = true;
std::atomic<unsigned> GrundyNode::computation {0};

std::string GrundyNode::paddedNimber(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

void GrundyNode::noteValue(unsigned value)
{
    if (value < 256)
        seenValues[value >> 6] |= std::uint64_t {1} << (value & 63);
}

unsigned char GrundyNode::mexOfSeenValues() const
{
    unsigned value = 0;
    while (value < 256 && (seenValues[value >> 6] >> (value & 63) & 1) != 0)
        ++value;
    if (value > static_cast<unsigned>(NimberNode::maxNimber)) {
        reportError("Too big nimber in GrundyNode::mexOfSeenValues", true);
        return NimberNode::maxNimber;
    }
    return static_cast<unsigned char>(value);
}

// Equal components cancel in the nim-sum, so a pair of them is dropped unsolved; the
// others are looked up, and those not known make up the position that is left.
bool GrundyNode::foldComponents(BaseGame& game, bool check)
{
    const std::uint32_t terminator = game.lineTerminator();
    BaseGame& componentGame = reusedGame(GameSlot::Component);
    thread_local std::vector<std::string> texts;
    thread_local std::vector<Line> lines;
    texts.clear();
    lines.clear();
    for (const Line& component : game.lineComponents()) {
        componentGame.setFromLine(component);
        if (componentGame.isTerminal())
            continue;
        texts.push_back(componentGame.toString());
        lines.push_back(component);
    }
    thread_local std::vector<std::size_t> order;
    order.resize(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
    thread_local Line combined;
    combined.clear();
    unsigned value = nimber;
    bool allKnown = true;
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::size_t index = order[at];
        if (at + 1 < order.size() && texts[order[at + 1]] == texts[index]) {
            ++at;
            continue;
        }
        const int known = storedNimber(texts[index], check);
        if (known >= 0) {
            value ^= static_cast<unsigned>(known);
            continue;
        }
        allKnown = false;
        const Line& component = lines[index];
        combined.insert(combined.end(), component.begin(), component.end() - (terminator != 0 && !component.empty()));
    }
    if (value > static_cast<unsigned>(NimberNode::maxNimber))
        reportError("Too big nimber in GrundyNode::foldComponents", true);
    nimber = static_cast<unsigned char>(value);
    if (allKnown) {
        position.clear();
        decided = true;
        return true;
    }
    if (terminator != 0)
        combined.push_back(terminator);
    game.setFromLine(combined);
    position = game.toString();
    return false;
}

bool GrundyNode::decideComponent(BaseGame& game)
{
    if (game.isTerminal()) {
        nimber = 0;
        decided = true;
        return true;
    }
    if (game.isSplit()) {
        part = Sum;
        nimber = 0;
        return foldComponents(game, isCheck);
    }
    const int known = storedNimber(position, isCheck);
    if (known >= 0) {
        nimber = static_cast<unsigned char>(known);
        decided = true;
        return true;
    }
    if (!isCheck && useBitBoards && chosenGame == CramGame) {
        const CramGrundySearch::Status status = CramGrundySearch::ofThread(computation).solve(position, nimber);
        if (status == CramGrundySearch::Status::Stopped)
            return false;
        if (status == CramGrundySearch::Status::Solved) {
            decided = true;
            registry().storeByteValue(position, nimber, NimberNode::nimberBase, false, true);
            return true;
        }
    }
    if (game.immediateOutcome() == Outcome::Loss) {
        nimber = 0;
        decided = true;
        registry().storeByteValue(position, 0, NimberNode::nimberBase, isCheck, true);
        return true;
    }
    return false;
}

bool GrundyNode::tryImmediateResult()
{
    if (decided)
        return true;
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromString(position);
    if (part == Sum)
        return foldComponents(game, isCheck);
    return decideComponent(game);
}

void GrundyNode::addOption(std::vector<BaseNode>& children, BaseGame& optionGame, const std::string& text)
{
    if (optionGame.isTerminal()) {
        noteValue(0);
        return;
    }
    GrundyNode option;
    option.position = text;
    if (optionGame.isSplit()) {
        option.part = Sum;
        if (option.foldComponents(optionGame, isCheck)) {
            noteValue(option.nimber);
            return;
        }
    } else {
        const int known = storedNimber(option.position, isCheck);
        if (known >= 0) {
            noteValue(static_cast<unsigned>(known));
            return;
        }
    }
    GrundyNode& child = static_cast<GrundyNode&>(*children.emplace_back(GrundyKind, option.part).concrete());
    child.position = std::move(option.position);
    child.nimber = option.nimber;
    optionGame.fillMoveOrdering(child.moveOrdering);
    child.moveOrdering.pos = child.position;
}

bool GrundyNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromString(position);
    if (part == Sum) {
        for (const Line& component : game.lineComponents()) {
            GrundyNode& child = static_cast<GrundyNode&>(*children.emplace_back(GrundyKind, Mex).concrete());
            child.position = BaseGame(component).toString();
        }
        sortChildren(children, false);
        return false;
    }
    BaseGame& optionGame = reusedGame(GameSlot::Child);
    walkNormalChildren(
        game, optionGame, [](const BaseGame&, const std::string&) { return ChildVerdict::Keep; },
        [&](BaseGame& option, const std::string& text) { addOption(children, option, text); });
    sortChildren(children, true);
    return false;
}

void GrundyNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    decided = true;
    if (part == Sum)
        return;
    nimber = mexOfSeenValues();
    registry().storeByteValue(position, nimber, NimberNode::nimberBase, isCheck, true);
}

bool GrundyNode::updateWithChild(const BaseNode& child)
{
    const auto* node = static_cast<const GrundyNode*>(child.concrete());
    if (!node)
        return false;
    if (part == Sum)
        nimber = static_cast<unsigned char>(nimber ^ node->nimber);
    else
        noteValue(node->nimber);
    return false;
}

// In a check computation, children the normal database shows to be of nimber 0 come first.
void GrundyNode::computeMoveOrdering()
{
    if (moveOrdering.pos.empty()) {
        const BaseGame game(position);
        game.fillMoveOrdering(moveOrdering);
        moveOrdering.pos = position;
    }
    if (!isCheck)
        return;
    GrundyNode copy = *this;
    BaseGame game(position);
    const bool known = part == Sum ? copy.foldComponents(game, false) : storedNimber(position, false) >= 0;
    if (!known)
        return;
    const unsigned value = part == Sum ? copy.nimber : static_cast<unsigned>(storedNimber(position, false));
    moveOrdering.key = checkPriority(value == 0 ? Outcome::Loss : Outcome::Win);
}

Interface GrundyNode::getInterface()
{
    Interface interface;
    interface.name = "Grundy";
    interface.addDatabase(NimberNode::nimberBase, 0, 0);
    interface.nameDatabase("NimberBase");
    interface.addDatabase(NimberNode::nimberBase + 1, 0, 1);
    interface.nameDatabase("NimberCheck");
    addCheckParameters(interface);
    return interface;
}

void GrundyNode::initStartPosition()
{
    ++computation;
    position = BaseGame::lineToString(startPosition().line);
    nimber = 0;
    decided = false;
}

std::string GrundyNode::resultString()
{
    return "nimber=" + std::to_string(nimber);
}

std::vector<std::string> GrundyNode::positionInfo(const std::string& positionText)
{
    GrundyNode sum;
    sum.part = Sum;
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    if (!sum.foldComponents(game, isCheck))
        return {};
    if (sum.nimber == 0)
        return {paddedNimber(0), "red"};
    return {paddedNimber(sum.nimber)};
}

std::vector<std::string> GrundyNode::displayStrings()
{
    return {BaseGame(position).sizeText(), position, " " + paddedNimber(nimber)};
}

std::string GrundyNode::positionString()
{
    return position + ' ' + paddedNimber(nimber) + ' ';
}

void GrundyNode::promoteCheckBases()
{
    handOverCheckTwin(NimberNode::nimberBase);
}
