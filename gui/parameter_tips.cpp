/*
 * Finds the help text of a parameter's widget and adds the range of a number to it. Two constant
 * tables hold the texts: one is searched by the name of the parameter's link, the other by the
 * visible text of a choice that has no link. A tip carried by the parameter itself comes before
 * both. A parameter found nowhere gives an empty string, or its range alone if it is an integer,
 * so a missing entry shows up as no tip rather than as an error.
 */
#include "gui/parameter_tips.h"

#include "foundation/interface.h"

#include <map>
#include <string>

namespace {

// What each parameter does, as a user needs it; ranges are added from the parameter.
const std::map<std::string, const char*>& tips()
{
    // Built at the first call and kept until the program ends, so the references and the literals
    // handed out stay valid. The keys must match the link names letter for letter, case included:
    // "GivenPosition", "givenPosition" and "isGivenPosition" are three entries. A key written
    // twice would keep one text without any error. Ranges do not belong in these texts, since
    // parameterTip() adds them from the parameter's own limits.
    static const std::map<std::string, const char*> table = {
        {"BoardRows", "Rows of the empty Cram board."},
        {"BoardColumns", "Columns of the empty Cram board."},
        {"isClassicPosition", "Starts from the empty board of the rows and columns above."},
        {"GivenPosition", "A start position typed in the game's notation; used with \"Given start position\"."},
        {"BoxRows", "Rows of boxes of the Dots-and-Boxes board."},
        {"BoxColumns", "Columns of boxes of the Dots-and-Boxes board."},
        {"isAmerican", "Starts from the empty board."},
        {"isSwedish", "Starts with every border line drawn."},
        {"isIcelandic", "Starts with the left and top border lines drawn."},
        {"ultraWeak", "Bounds the score of some long rows of coins at once: a faster search, the same result."},
        {"chainOpening", "Plays at once the captures that follow the opening of a chain: a faster search, "
                         "the same result."},
        {"StartingSpots", "Spots of the empty Sprouts position."},
        {"Topology", "The surface played on: 0 the plane (or sphere), n > 0 a surface with n handles "
                     "(1 the torus), n < 0 one with |n| cross-caps (-1 the projective plane, -2 the Klein bottle)."},
        {"isGivenPosition", "Starts from the position typed in the vertex representation."},
        {"givenPosition", "A Sprouts position in the vertex representation, for example 0*3+0.A|0.A."},
        {"useExtendedConjecture", "Orders the moves of a nimber computation by a conjecture (a position keeps "
                                  "its nimber with six more unused spots in a region); it changes the order, "
                                  "never what is proved."},
        {"isCheck", "Re-proves the result in the check databases, reporting new and inconsistent positions."},
        {"RandomCheckCycles", "Check cycles that try the moves in a random order before the last one."},
        {"computeOutcome", "On: who wins (or whether the contract is reached); off: the value itself "
                           "(nimber, score or misere Grundy value)."},
        {"startNimberPart", "The nimber the outcome computation starts from: is the position plus *N a loss?"},
        {"startContractPart", "The boxes the first player must secure: the contract of an outcome computation."},
        {"lossOnly", "Keeps only the upper bounds of the scores (database Score), never the lower ones."},
        {"sepWL", "Keeps the upper bounds in Score and the ranges in ScoreW; off, everything goes to ScoreW."},
        {"usewinpurge", "Empties ScoreW when it holds the number of thousand positions beside, so that a long run "
                        "keeps to its memory."},
        {"winpurge", "Thousands of positions in ScoreW at which it is emptied."},
        {"isMisere", "Misere play: the player who makes the last move loses."},
        {"computeRct", "Computes reduced canonical trees (Rct) rather than canonical trees."},
        {"withFullTreeInfo", "Also keeps each position's full-tree information in the Pos/FTI database."},
        {"useHeuristic", "Starts the proof numbers of a new node from the kind's estimate instead of 1."},
        {"dfpnHeuristic", "Starts the proof numbers of a new node from the square root of the kind's estimate "
                          "instead of 1."},
        {"dfpnTableMB", "Memory of the table of what the search learnt of the positions it left, in MB; it never "
                        "takes more."},
        {"dfpnEpsilon", "How much a child's disproof number may grow beyond its best sibling's before the search "
                        "switches, in percent; 0 switches at once."},
        {"refreshTime", "How often the views and the statistics are refreshed, in tenths of a second."},
        {"minimalRecursion", "Keeps only the branch under computation: less memory, no search-tree view."},
        {"normalCheckLast", "After the random check cycles, checks once more in the normal move order."},
        {"useCompression", "Stores Dots-and-Boxes positions in a more compact text."},
        {"positionsLimit", "Stops the computation once the databases hold that many million positions; "
                           "0 for no limit."},
        {"traceWithGraphics", "Draws the positions in the views; off, they are shown as text."},
    };
    return table;
}

// The choices without a link of their own: the other side of a linked radio button.
const std::map<std::string, const char*>& unlinkedTips()
{
    // The keys are the texts shown beside the buttons, so rewording a choice in its module without
    // changing its key here makes the tip vanish.
    static const std::map<std::string, const char*> table = {
        {"Ct", "Computes canonical trees rather than reduced canonical trees."},
        {"nimber", "Computes the nimber itself rather than whether the position plus *N is a loss."},
        {"grundy-value", "Computes the misere Grundy value rather than the misere outcome."},
        {"score", "Computes the score: the contract is raised from 0 until it fails."},
        {"normal", "Normal play: the player who makes the last move wins."},
        {"Given start position", "Starts from the position typed beside, in the game's notation."},
        {"Classic empty position", "Starts from the spots and the surface given beside."},
    };
    return table;
}

}

// Looks in three places and stops at the first that answers: the parameter's own tip, the table of
// links, then the table of unlinked choices. The range is added afterwards, whichever of them
// answered.
QString parameterTip(const Parameter& parameter)
{
    // These kinds get no tip even if a table would match, as for a label whose text equals that of
    // a choice. InterfaceWidget sets no tool tip when the result is empty.
    if (parameter.kind == Parameter::Label || parameter.kind == Parameter::Database
        || parameter.kind == Parameter::Hidden)
        return {};
    QString tip;
    if (!parameter.toolTip.empty())
        tip = QString::fromStdString(parameter.toolTip);
    else if (const auto found = tips().find(parameter.linkName); found != tips().end())
        tip = QLatin1String(found->second);
    else if (const auto choice = unlinkedTips().find(parameter.text); parameter.linkName.empty() && choice != unlinkedTips().end())
        tip = QLatin1String(choice->second);
    // The first place takes a space only when a text comes before it. For limits 1 and 20,
    // "BoardRows" gives "Rows of the empty Cram board. From 1 to 20.", and an integer without a
    // text gives "From 1 to 20.".
    if (parameter.kind == Parameter::Integer)
        tip += QStringLiteral("%1From %2 to %3.")
                   .arg(tip.isEmpty() ? QString() : QStringLiteral(" "))
                   .arg(parameter.minimum)
                   .arg(parameter.maximum);
    return tip;
}
