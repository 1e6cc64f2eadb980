#include "kinds/nimber_node.h"

#include "bases/base_registry.h"
#include "engine/computation_settings.h"
#include "foundation/error_slot.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/outcome.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>

bool NimberNode::computeOutcome = true;
int NimberNode::startNimberPart = 0;
int NimberNode::nimberBase = -1;

NimberNode::NimberNode() : result(Outcome::Unknown) {}

void NimberNode::createBases()
{
    nimberBase = BaseRegistry::instance().createBasePair(0, "Nimber", "nimber", "[Positions+Nimber]", NimberKind);
}

std::string NimberNode::paddedNimber(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

unsigned char NimberNode::nimber_xor(const std::vector<unsigned char>& values)
{
    unsigned value = 0;
    for (unsigned char next : values) {
        value ^= next;
        if (value > maxNimber)
            reportError("Too big nimber in NimberNode::nimber_xor", true);
    }
    return static_cast<unsigned char>(value);
}

void NimberNode::foldKnownComponents(BaseGame& game, bool check)
{
    if (game.isTerminal())
        return;
    BaseRegistry& registry = BaseRegistry::instance();
    // A single component is the position itself: it is either known or left as it is.
    if (!game.isSplit()) {
        if (!registry.findPosition(position, nimberBase, check))
            return;
        nimber = nimber_xor({registry.currentByteValue(), nimber});
        game.setFromLine(Line(game.lineTerminator() != 0 ? 1 : 0, game.lineTerminator()));
        position = game.toString();
        return;
    }
    const std::uint32_t terminator = game.lineTerminator();
    std::vector<unsigned char> known;
    Line combined;
    for (const Line& component : game.lineComponents()) {
        if (registry.findPosition(BaseGame(component).toString(), nimberBase, check)) {
            known.push_back(registry.currentByteValue());
            continue;
        }
        combined.insert(combined.end(), component.begin(), component.end() - (terminator != 0 && !component.empty()));
    }
    if (terminator != 0)
        combined.push_back(terminator);
    game.setFromLine(combined);
    position = game.toString();
    if (!known.empty()) {
        known.push_back(nimber);
        nimber = nimber_xor(known);
    }
}

signed char NimberNode::immediateResult(const BaseGame& game, bool check)
{
    if (game.isTerminal())
        return nimber != 0 ? Outcome::Win : Outcome::Loss;
    const signed char outcome = game.immediateOutcome();
    if (outcome == Outcome::Loss) {
        if (nimber != 0)
            return Outcome::Win;
        BaseRegistry::instance().storeByteValue(position, 0, nimberBase, check, true);
        return Outcome::Loss;
    }
    if (outcome == Outcome::Win && nimber == 0)
        return Outcome::Win;
    return Outcome::Unknown;
}

signed char NimberNode::evaluateCouple(BaseGame& game, bool check)
{
    foldKnownComponents(game, check);
    return immediateResult(game, check);
}

bool NimberNode::tryImmediateResult()
{
    BaseGame game(position);
    result = evaluateCouple(game, isCheck);
    return result != Outcome::Unknown;
}

NimberNode& NimberNode::addChild(std::vector<BaseNode>& children, int mode, unsigned char heap, std::string text) const
{
    NimberNode& child = static_cast<NimberNode&>(*children.emplace_back(NimberKind, mode).concrete());
    child.nimber = heap;
    child.position = std::move(text);
    return child;
}

bool NimberNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame game(position);
    if (game.isSplit()) {
        part = Components;
        for (const Line& component : game.lineComponents())
            addChild(children, SearchNimber, 0, BaseGame(component).toString());
        sortChildren(children, false);
        return false;
    }

    children.reserve(nimber + game.getLineChildren().size());
    const std::string text = nimber > 0 ? game.toString() : std::string();
    for (int heap = 0; heap < nimber; ++heap) {
        NimberNode& child = addChild(children, Decide, static_cast<unsigned char>(heap), position);
        child.fillOrdering(game, text, child.moveOrdering);
    }

    game.computeLineChildren();
    // One game object serves every child, so that its storage is reused.
    BaseGame childGame(chosenGame);
    for (const Line& line : game.getLineChildren()) {
        childGame.setFromLine(line);
        childGame.normalize();
        NimberNode candidate;
        candidate.part = Decide;
        candidate.nimber = nimber;
        candidate.position = childGame.toString();
        const signed char outcome = candidate.evaluateCouple(childGame, isCheck);
        if (outcome == Outcome::Loss) {
            result = Outcome::Win;
            children.clear();
            return true;
        }
        if (outcome == Outcome::Win)
            continue;
        NimberNode& child = addChild(children, Decide, candidate.nimber, std::move(candidate.position));
        child.fillOrdering(childGame, child.position, child.moveOrdering);
    }
    sortChildren(children, true);
    return false;
}

void NimberNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    result = Outcome::Loss;
    BaseRegistry::instance().storeByteValue(position, nimber, nimberBase, isCheck, true);
}

bool NimberNode::updateWithChild(const BaseNode& child)
{
    if (part == Components)
        return true;
    const auto* node = static_cast<const NimberNode*>(child.concrete());
    if (node && node->result == Outcome::Loss) {
        result = Outcome::Win;
        return true;
    }
    return false;
}

bool NimberNode::resultIsComplete()
{
    if (part == Components) {
        part = Decide;
        return false;
    }
    if (part == Decide || result == Outcome::Loss || BaseGame(position).isTerminal())
        return true;
    if (nimber + 1 > maxNimber) {
        reportError("Too big nimber in Node::resultIsComplete", true);
        return true;
    }
    ++nimber;
    return false;
}

// The game's values, shifted by the heap, behind the outcome the alternative
// position gives, so that children shown losing by it come first.
void NimberNode::fillOrdering(const BaseGame& game, const std::string& text, MoveOrdering& ordering) const
{
    game.fillMoveOrdering(ordering);
    if (!ordering.param.empty())
        ordering.param.front() += 4 * nimber;
    int front = 1;
    if (ordering.conjecture) {
        NimberNode alternative;
        alternative.nimber = nimber;
        BaseGame alternativeGame(chosenGame);
        alternativeGame.setFromLine(Line(ordering.conjecturePosition.begin(), ordering.conjecturePosition.end()));
        alternative.position = alternativeGame.toString();
        const signed char outcome = alternative.evaluateCouple(alternativeGame, isCheck);
        front = outcome == Outcome::Loss ? 0 : outcome == Outcome::Win ? 2 : 1;
    }
    ordering.param.insert(ordering.param.begin(), front);
    ordering.pos = text;
}

void NimberNode::computeMoveOrdering()
{
    if (moveOrdering.pos.empty()) {
        const BaseGame game(position);
        fillOrdering(game, game.toString(), moveOrdering);
    }
    if (!isCheck)
        return;
    NimberNode copy = *this;
    BaseGame game(position);
    const signed char known = copy.evaluateCouple(game, false);
    if (known != Outcome::Unknown)
        moveOrdering.key = checkPriority(known);
}

Interface NimberNode::getInterface()
{
    Interface interface;
    interface.name = "Nimber";
    interface.addDatabase(nimberBase, 0, 0);
    interface.nameDatabase("NimberBase");
    interface.addDatabase(nimberBase + 1, 0, 1);
    interface.nameDatabase("NimberCheck");
    interface.addLabel("Start Nimber part :", 1, 0);
    interface.addInteger(0, 99, 0, 1, 1);
    interface.linkInt(startNimberPart, "startNimberPart");
    interface.addCheckBox("Activate check", false, 0, 2);
    interface.linkBool(isCheck, "isCheck");
    interface.addLabel("Random check cycles :", 1, 2);
    interface.addInteger(0, 99, 0, 1, 3);
    interface.linkInt(randomCheckCycles, "RandomCheckCycles");
    interface.addLabel("Compute :", 2, 0);
    interface.addRadio("outcome", true, 2, 1);
    interface.linkBool(computeOutcome, "computeOutcome");
    interface.addRadio("nimber", false, 2, 2);
    return interface;
}

void NimberNode::initStartPosition()
{
    position = BaseGame::lineToString(startPosition().line);
    nimber = static_cast<unsigned char>(computeOutcome ? startNimberPart : 0);
}

std::string NimberNode::resultString()
{
    if (computeOutcome)
        return "outcome=" + outcomeName(result);
    return "nimber=" + std::to_string(nimber);
}

std::vector<std::string> NimberNode::positionInfo(const std::string& positionText)
{
    NimberNode couple;
    couple.position = positionText;
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    couple.foldKnownComponents(game, isCheck);
    if (!game.isTerminal())
        return {};
    if (couple.nimber == 0)
        return {paddedNimber(0), "red"};
    return {paddedNimber(couple.nimber)};
}

std::vector<std::string> NimberNode::displayStrings()
{
    return {BaseGame(position).sizeText(), position, " " + paddedNimber(nimber)};
}

std::string NimberNode::shortName()
{
    static const char* const tags[] = {"Def", "Cpn", "Nim"};
    return part >= 0 && part <= 2 ? tags[part] : "";
}

std::string NimberNode::positionString()
{
    return position + " " + paddedNimber(nimber) + " ";
}

int NimberNode::pnHeuristic()
{
    const double estimate = std::ldexp(BaseGame(position).searchCostEstimate(), nimber);
    if (estimate >= static_cast<double>(INT_MAX))
        return INT_MAX;
    const int value = static_cast<int>(estimate);
    return value == 0 ? 1 : value;
}

void NimberNode::promoteCheckBases()
{
    BaseRegistry& registry = BaseRegistry::instance();
    std::cout << registry.baseSize(nimberBase) << " -> " << registry.baseSize(nimberBase + 1) << std::endl;
    registry.moveCheckToNormal(nimberBase + 1, nimberBase);
}

std::string NimberNode::startPositionText()
{
    std::string text = BaseGame(chosenGame).startPositionTitle();
    if (computeOutcome && startNimberPart != 0)
        text += " / nim-part=" + std::to_string(startNimberPart);
    return text;
}
