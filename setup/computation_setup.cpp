/*
 * Holds the parameter panels of the registered kinds, games and traversals, and turns a choice
 * among them into the process-wide settings that a run reads. Texts are first checked and kept in
 * the object's own Interfaces; commit() then applies the chosen ones to their links, publishes the
 * start position and returns a fault text, empty when the start is accepted. commit() also records
 * the choice in globals. The result texts and the list of start children read those globals, so
 * they describe the last commit and need one beforehand.
 */
#include "setup/computation_setup.h"

#include "engine/base_node.h"
#include "engine/base_traversal.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "games/base_game.h"
#include "games/boards/board.h"
#include "games/boards/dots_and_boxes.h"
#include "games/sprouts/sprouts_settings.h"
#include "games/start_position.h"
#include "setup/module_registry.h"
#include "setup/process_reset.h"
#include "setup/traversal_choice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

namespace {

// The initialiser of a local static runs on the first call only, so building a second
// ComputationSetup in the same process does not create the bases again.
void createAllBasesOnce()
{
    static const bool created = [] {
        for (int kind = 0; kind < nodeKindCount(); ++kind)
            BaseNode(kind, 0).createBases();
        return true;
    }();
    (void)created;
}

// Names typed on a command line are matched without regard to case: "nimber" is Nimber.
bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one. The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives the index of the first match, or -1 when no name fits. That index is also the number of
// the kind, game or traversal, as the constructor fills the vectors in that order.
int findByName(const std::vector<Interface>& interfaces, const std::string& name)
{
    for (std::size_t i = 0; i < interfaces.size(); ++i)
        if (sameName(interfaces[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// The traversal "Automatic" chose at the last commit, or -1 when none was chosen for it.
int automaticallyChosenTraversal = -1;

// The words are matched exactly, in lower case: "True" is refused. On a refusal value keeps what
// it held, so callers can pass the stored setting itself.
bool parseBool(const std::string& text, bool& value)
{
    if (text == "true" || text == "1" || text == "on" || text == "yes")
        value = true;
    else if (text == "false" || text == "0" || text == "off" || text == "no")
        value = false;
    else
        return false;
    return true;
}

// A parameter without a linkName has no key to be set by. Database parameters are reached through
// databaseIndex() and databaseKeys() instead.
bool isSettable(const Parameter& parameter)
{
    return !parameter.linkName.empty() && parameter.kind != Parameter::Database && parameter.kind != Parameter::Hidden;
}

// Why a run without the window refuses a parameter that the panels show, or an empty text.
std::string headlessRefusal(const std::string& linkName, int game)
{
    if (linkName == "refreshTime")
        return "refreshTime only paces the window's refresh";
    if (linkName == "traceWithGraphics")
        return "traceWithGraphics only changes the window's views";
    if (linkName == "useCompression" && game != DotsAndBoxesGame)
        return "useCompression is for Dots-and-Boxes only";
    return {};
}

// Serves both the list of accepted keys and the message for a bad value. An integer from 1 to 20
// named "size" would read "size (integer 1..20)".
std::string describe(const Parameter& parameter)
{
    switch (parameter.kind) {
    case Parameter::Integer:
        return parameter.linkName + " (integer " + std::to_string(parameter.minimum) + ".."
            + std::to_string(parameter.maximum) + ")";
    case Parameter::Radio:
    case Parameter::CheckBox:
        return parameter.linkName + " (true or false)";
    default:
        return parameter.linkName + " (text)";
    }
}

}

ComputationSetup::ComputationSetup(bool& minimalRecursion)
{
    // Registration comes before the loops, which run over what is registered. Element i of each
    // vector belongs to kind, game or traversal number i; the other methods index the vectors by
    // that number.
    registerAllModules();
    createAllBasesOnce();
    for (int kind = 0; kind < nodeKindCount(); ++kind)
        kindInterfaces.push_back(BaseNode(kind, 0).getInterface());
    for (int game = 0; game < gameCount(); ++game)
        gameInterfaces.push_back(BaseGame(game).interface());
    for (int traversal = 0; traversal < traversalCount(); ++traversal)
        traversalInterfaces.push_back(BaseTraversal(traversal).getInterface());
    options = generalOptionsInterface(minimalRecursion);
}

int ComputationSetup::findKind(const std::string& name) const { return findByName(kindInterfaces, name); }
int ComputationSetup::findGame(const std::string& name) const { return findByName(gameInterfaces, name); }
int ComputationSetup::findTraversal(const std::string& name) const
{
    return findByName(traversalInterfaces, name);
}

// possibleGames() is a mask with one bit per game family: the kind is offered when the bit of this
// game's family is set in it.
bool ComputationSetup::kindIsOfferedFor(int kind, int game) const
{
    const unsigned family = familyBit(BaseGame(game).gameFamily());
    return (BaseNode(kind, 0).possibleGames() & family) != 0;
}

// The pointers lead to this object's own Interfaces, so a write through them is what commit()
// applies later. The order decides which parameter a key finds when two panels share it: kind,
// game, traversal, then options. The indices are not checked, so the -1 of a failed name search
// must be caught before the call.
std::vector<Interface*> ComputationSetup::chosenInterfaces(int kind, int game, int traversal)
{
    return {&kindInterfaces[kind], &gameInterfaces[game], &traversalInterfaces[traversal], &options};
}

// Returns an empty text on success, otherwise the message to show. The value is only stored here;
// nothing linked changes until commit(). The first parameter whose name fits settles the call, and
// the list of accepted keys is complete only when none did.
std::string ComputationSetup::setParameter(const std::string& key, const std::string& value, int kind, int game,
                                           int traversal)
{
    std::vector<std::string> accepted;
    for (Interface* interface : chosenInterfaces(kind, game, traversal)) {
        for (Parameter& parameter : interface->parameters) {
            if (!isSettable(parameter))
                continue;
            // Worked out before the names are compared, so that a refused parameter is also left
            // out of the accepted list.
            const std::string refusal = headlessRefusal(parameter.linkName, game);
            if (refusal.empty())
                accepted.push_back(describe(parameter));
            if (!sameName(parameter.linkName, key))
                continue;
            if (!refusal.empty())
                return refusal;
            if (parameter.kind == Parameter::Integer) {
                int number = 0;
                // The whole text must be one number in range. "12x" stops before the end, a number
                // too large for int sets the error, and a leading space or plus sign is not taken;
                // each is refused and the stored value stays as it was.
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
                if (error != std::errc() || end != value.data() + value.size() || value.empty()
                    || number < parameter.minimum || number > parameter.maximum)
                    return "invalid value '" + value + "' for " + describe(parameter);
                parameter.intValue = number;
            } else if (parameter.kind == Parameter::Radio || parameter.kind == Parameter::CheckBox) {
                // Only a radio button set to true clears the others of its panel; setting one to
                // false leaves the others untouched.
                if (!parseBool(value, parameter.boolValue))
                    return "invalid value '" + value + "' for " + describe(parameter);
                // The radio buttons of a tab form one group, as in the window.
                if (parameter.kind == Parameter::Radio && parameter.boolValue)
                    for (Parameter& other : interface->parameters)
                        if (other.kind == Parameter::Radio && &other != &parameter)
                            other.boolValue = false;
            } else {
                parameter.text = value;
            }
            return {};
        }
    }
    std::string list;
    for (const std::string& entry : accepted)
        list += (list.empty() ? "" : ", ") + entry;
    return "unknown parameter '" + key + "'; accepted: " + list;
}

bool ComputationSetup::readBool(const std::string& text, bool& value)
{
    return parseBool(text, value);
}

// Tells whether two keys name radio buttons of the same panel, where setting one to true clears
// the other. Two radio buttons in different panels are independent and give false. The keys must
// have the exact case of the linkName here.
bool ComputationSetup::areOneChoice(const std::string& first, const std::string& second, int kind, int game,
                                    int traversal)
{
    const auto isRadio = [](const Interface& interface, const std::string& key) {
        return std::any_of(interface.parameters.begin(), interface.parameters.end(), [&](const Parameter& parameter) {
            return parameter.kind == Parameter::Radio && parameter.linkName == key;
        });
    };
    for (const Interface* interface : chosenInterfaces(kind, game, traversal))
        if (isRadio(*interface, first) && isRadio(*interface, second))
            return true;
    return false;
}

// Gives the value as set in the panels, committed or not. The pointer leads into this object's
// Interfaces, so a later setParameter() shows through it. Database and hidden parameters give
// nullptr, like an unknown key.
const Parameter* ComputationSetup::findParameter(const std::string& key, int kind, int game, int traversal)
{
    for (Interface* interface : chosenInterfaces(kind, game, traversal))
        for (const Parameter& parameter : interface->parameters)
            if (isSettable(parameter) && sameName(parameter.linkName, key))
                return &parameter;
    return nullptr;
}

namespace {

// Database keys that were once misspelled, with their names now: scripts may use either.
const std::pair<std::string_view, std::string_view> formerDatabaseKeys[] = {
    {"FT_CtChildrentBase", "FT_CtChildrenBase"},
};

// The result may be a view of the argument itself, so it must not outlive the text that was passed
// in.
std::string_view currentDatabaseKey(std::string_view key)
{
    for (const auto& [former, current] : formerDatabaseKeys)
        if (sameName(key, former))
            return current;
    return key;
}

}

// The intValue of a Database parameter is its index. Former keys are translated first:
// "ft_ctchildrentbase" is looked up as FT_CtChildrenBase. An unknown key gives -1.
int ComputationSetup::databaseIndex(int kind, const std::string& key) const
{
    const std::string_view name = currentDatabaseKey(key);
    for (const Parameter& parameter : kindInterfaces[kind].parameters)
        if (parameter.kind == Parameter::Database && !parameter.linkName.empty() && sameName(parameter.linkName, name))
            return parameter.intValue;
    return -1;
}

// Lists the present names only; a former key still works in databaseIndex() but is not shown here.
std::vector<std::string> ComputationSetup::databaseKeys(int kind) const
{
    std::vector<std::string> keys;
    for (const Parameter& parameter : kindInterfaces[kind].parameters)
        if (parameter.kind == Parameter::Database && !parameter.linkName.empty())
            keys.push_back(parameter.linkName);
    return keys;
}

// An explicit traversal comes back unchanged. For the automatic choice, the question is put
// together from the values now set in the panels, so the answer can change with a later
// setParameter(). A parameter that the chosen panels lack counts as its fallback.
int ComputationSetup::traversalToRun(int kind, int game, int traversal)
{
    if (traversal != AutomaticChoice)
        return traversal;
    const auto intValue = [&](const char* key, int fallback) {
        const Parameter* parameter = findParameter(key, kind, game, traversal);
        return parameter ? parameter->intValue : fallback;
    };
    const auto boolValue = [&](const char* key, bool fallback) {
        const Parameter* parameter = findParameter(key, kind, game, traversal);
        return parameter ? parameter->boolValue : fallback;
    };
    TraversalQuestion question;
    question.kind = kind;
    question.game = game;
    // With a given position the number of starting spots does not describe the start, so 0 is
    // passed even if StartingSpots still holds a value.
    question.spots = boolValue("isGivenPosition", false) ? 0 : intValue("StartingSpots", 0);
    question.misere = boolValue("isMisere", false);
    question.outcome = boolValue("computeOutcome", true);
    question.check = boolValue("isCheck", false);
    return automaticTraversal(question);
}

// Speaks only for the WinLoss kind, on a game with an isMisere parameter. Normal play gets a hint
// for Sprouts alone; misere play gets one wherever the RctMisere kind is offered. The names come
// from the Interfaces, so they are those that findKind() accepts.
std::string ComputationSetup::fasterKindHint(int kind, int game)
{
    const Parameter* misere = findParameter("isMisere", kind, game, AlphaBetaTraversal);
    if (kind != WinLossKind || !misere)
        return {};
    // Measured: 11 spots take 0.2 s as a Nimber outcome, more than a minute as a WinLoss one.
    if (!misere->boolValue)
        return game == SproutsGame ? "Hint: the \"" + kindInterfaces[NimberKind].name
                + "\" computation finds normal Sprouts outcomes much faster (11 spots in a fraction of a "
                  "second instead of minutes)."
                                   : std::string();
    if (!kindIsOfferedFor(RctMisereKind, game))
        return {};
    return "Hint: the \"" + kindInterfaces[RctMisereKind].name
        + "\" computation finds misere outcomes much faster, on reduced canonical trees "
          "(10 spots of Sprouts in seconds instead of minutes).";
}

// The order matters. The game's links are applied before its start position is checked, and the
// position is published before the kind is asked for its own fault. A fault does not cut the
// commit short: the traversal and the options are applied all the same, and the caller must look
// at the returned text before starting a run.
std::string ComputationSetup::commit(int kind, int game, int traversal)
{
    chosenKind = kind;
    chosenGame = game;
    chosenTraversal = traversalToRun(kind, game, traversal);
    // The -1 after an explicit choice keeps resultDetailLines() from naming a traversal that the
    // user picked.
    automaticallyChosenTraversal = traversal == AutomaticChoice ? chosenTraversal : -1;
    kindInterfaces[kind].applyToLinks();
    rootPart = BaseNode(kind, 0).initialPart();
    gameInterfaces[game].applyToLinks();
    // A bad given position is refused once, here, rather than met at every step.
    const BaseGame chosen(game);
    std::string fault = chosen.startPositionFault();
    if (fault.empty()) {
        chosen.publishStartPosition();
        fault = BaseNode(kind, 0).startFault();
    }
    traversalInterfaces[chosenTraversal].applyToLinks();
    options.applyToLinks();
    return fault;
}

// The resetters come last: a game's settings start as their structure builds them, which
// is not always what its tab would apply (a fresh Cram board is 4 by 4, its tab says 7
// columns), and some Interfaces take their defaults from those settings.
void ComputationSetup::resetProcessState()
{
    registerAllModules();
    bool minimalRecursion = false;
    // The Interfaces are built afresh, not taken from a ComputationSetup, so values stored there
    // by setParameter() are not applied. The minimal recursion option is linked to the local bool,
    // which leaves the flag of any worker alone.
    for (const Interface& interface : moduleDefaults(minimalRecursion))
        interface.applyToLinks();
    for (const Resetter& resetter : registeredResetters())
        resetter.reset();
    automaticallyChosenTraversal = -1;
}

std::vector<Interface> ComputationSetup::moduleDefaults(bool& minimalRecursion)
{
    std::vector<Interface> interfaces;
    for (int kind = 0; kind < nodeKindCount(); ++kind)
        interfaces.push_back(BaseNode(kind, 0).getInterface());
    for (int game = 0; game < gameCount(); ++game)
        interfaces.push_back(BaseGame(game).interface());
    for (int traversal = 0; traversal < traversalCount(); ++traversal)
        interfaces.push_back(BaseTraversal(traversal).getInterface());
    interfaces.push_back(generalOptionsInterface(minimalRecursion));
    return interfaces;
}

// No lock is taken here for resultText, which the worker writes: a caller that may overlap a run
// holds the worker's result mutex.
std::string ComputationSetup::resultBoxText(const std::string& gameName, bool stopped)
{
    if (stopped)
        return "Computation stopped.";
    return "Game     : " + gameName + "\n" + "Position : " + BaseNode(chosenKind, 0).startPositionText() + "\n"
        + "Result    : " + resultText + "\n";
}

std::string ComputationSetup::resultDetailLines(bool stopped)
{
    if (stopped)
        return {};
    std::string lines;
    // Some results have no wording; the line is then left out rather than printed empty.
    if (const std::string words = rootNode().resultInWords(); !words.empty())
        lines += words + "\n";
    lines += "First player: the player to move at the start (" + startDescription() + ").\n";
    if (automaticallyChosenTraversal >= 0)
        lines += "Traversal : " + runTraversalText() + "\n";
    return lines;
}

// For Dots-and-Boxes the start is told by board and rule: 3 rows and 5 columns with isSwedish give
// "3x5 boxes, Swedish start". When none of the three start flags is set, the position is the typed
// one, and the board size is not mentioned.
std::string ComputationSetup::startDescription()
{
    if (chosenGame != DotsAndBoxesGame)
        return BaseNode(chosenKind, 0).startPositionText();
    const DotsSettings& settings = dotsSettings();
    const std::string board = std::to_string(settings.boxRows) + "x" + std::to_string(settings.boxColumns) + " boxes";
    if (settings.isAmerican)
        return board + ", American start";
    if (settings.isSwedish)
        return board + ", Swedish start";
    if (settings.isIcelandic)
        return board + ", Icelandic start";
    return "the typed position " + settings.givenPosition;
}

std::string ComputationSetup::runTraversalText()
{
    const std::string name = BaseTraversal(chosenTraversal).getInterface().name;
    return automaticallyChosenTraversal < 0 ? name : name + " (chosen by Automatic)";
}

namespace {

// One line of the list of start children: child is the text shown, value the text of its value.
// Rows are sorted by rising rank, and known is false when the databases hold no value for the
// child.
struct ChildRow {
    int rank;
    std::string child;
    std::string value;
    bool known;
};

// The moves of a whole Dots-and-Boxes board by the line they draw, one per distinct
// child; the children of any other position as the game lists them.
std::vector<std::pair<std::string, std::string>> startMoves(const BaseGame& game)
{
    // Each pair holds the text to show, then the child's position to evaluate. A move named "m"
    // that stands for 4 lines is shown as "m, stands for 4 lines -> " and its child.
    std::vector<std::pair<std::string, std::string>> moves;
    if (chosenGame == DotsAndBoxesGame) {
        DotsAndBoxes board;
        board.setFromString(game.toString());
        for (const DotsLineMove& move : board.lineMoves()) {
            const std::string alike = move.lines > 1 ? ", stands for " + std::to_string(move.lines) + " lines" : "";
            moves.emplace_back(move.name + alike + " -> " + move.child, move.child);
        }
        // No line moves means that the position is not handled as a whole board, so the plain list
        // of children below is used.
        if (!moves.empty())
            return moves;
    }
    // The children are computed into a copy, as game is const. Their texts are copied into strings
    // because the views may not outlive that local object.
    BaseGame children(game);
    children.computeStringChildren();
    for (const std::string_view text : children.getStringChildren())
        moves.emplace_back(std::string(text), std::string(text));
    return moves;
}

}

// Lists the children of the committed start position with the values found for them, lowest rank
// first. The position is rebuilt from the published start, which holds either a text or a line.
std::vector<std::string> ComputationSetup::startChildrenLines()
{
    const StartPosition& start = startPosition();
    BaseGame game(chosenGame);
    if (start.isString)
        game.setFromString(start.text);
    else
        game.setFromLine(start.line);
    std::vector<ChildRow> rows;
    BaseNode kind(chosenKind, 0);
    for (const auto& [shown, child] : startMoves(game)) {
        // childValue() is given the child both as listed and in normal form, so the normalising is
        // done on a separate object and the shown text stays as the game wrote it.
        BaseGame normal(chosenGame);
        normal.setFromString(child);
        normal.normalize();
        ChildRow row{0, shown, {}, true};
        if (!kind.childValue(child, normal.toString(), row.value, row.rank)) {
            // Whatever childValue() left in the row is overwritten; the largest rank sends the row
            // behind the known ones.
            row.value = "not in the databases";
            row.rank = std::numeric_limits<int>::max();
            row.known = false;
        }
        rows.push_back(std::move(row));
    }
    // A stable sort keeps children of equal rank in the order in which the game lists them.
    std::stable_sort(rows.begin(), rows.end(), [](const ChildRow& a, const ChildRow& b) { return a.rank < b.rank; });
    std::vector<std::string> lines;
    // A lost child already says which moves win; a score needs the best ones named.
    const bool marksBest = chosenGame == DotsAndBoxesGame;
    for (const ChildRow& row : rows) {
        // After the sort the front row has the lowest rank, and ties share the mark: with ranks 1,
        // 1 and 3 the first two are best moves. The test of known matters when no child has a
        // value, as all ranks are then equal to the front one.
        const bool best = marksBest && row.known && row.rank == rows.front().rank;
        lines.push_back(row.child + " : " + row.value + (best ? ", best move" : ""));
    }
    return lines;
}
