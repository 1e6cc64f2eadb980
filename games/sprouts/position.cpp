#include "games/sprouts/position.h"

#include "vocabulary/move_ordering.h"
#include "games/sprouts/normal_form.h"
#include "games/sprouts/shape_order.h"
#include "games/sprouts/sprouts_ordering.h"
#include "games/sprouts/sprouts_settings.h"
#include "games/sprouts/sprouts_text.h"
#include "games/sprouts/sprouts_text_check.h"
#include "games/start_position.h"
#include "vocabulary/outcome.h"

#include <algorithm>
#include <cmath>

using namespace spr;

namespace {

// Lands, with their regions and boundaries, lent to each move generation of the thread and
// taken back after it, so that their lines keep their capacity from one position to the next.
thread_local std::vector<Land> lentLands;
thread_local std::vector<Land> lentSpareLands;

// Calls visit(begin, end) for each land of a line, end pointing at its 310.
template <class Visit>
void forEachLand(const Line& line, Visit visit)
{
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == SurfaceMark) {
            ++i;
        } else if (line[i] == LandEnd) {
            visit(begin, i);
            begin = i + 1;
        }
    }
}

void appendIfPlayable(const Line& land, Line& lands)
{
    if (land.size() > 1)
        lands.insert(lands.end(), land.begin(), land.end());
}

// What one land line (ended by 310) becomes in a normal form: the lands it splits into,
// each simplified, renamed and ended by 310, in the order of the split; none when nothing
// playable is left. The land line is used up.
void appendNormalLands(Line& land, Line& lands)
{
    simplifyLandLine(land);
    if (!splitLandLine(land)) {
        renameLandLine(land);
        appendIfPlayable(land, lands);
        return;
    }
    // The split land is its groups, each ended by 310.
    thread_local Line group;
    forEachLand(land, [&](std::size_t begin, std::size_t end) {
        group.assign(land.begin() + begin, land.begin() + end + 1);
        renameLandLine(group);
        appendIfPlayable(group, lands);
    });
}

std::size_t landCount(const Line& line)
{
    std::size_t count = 0;
    forEachLand(line, [&](std::size_t, std::size_t) { ++count; });
    return count;
}

}

BaseGame* Position::clone() const
{
    return new Position(*this);
}

std::string Position::toString() const
{
    return lineToText(r_vtx);
}

void Position::writeText(std::string& text) const
{
    lineToText(r_vtx, text);
}

Line Position::toLine() const
{
    return r_vtx;
}

std::string Position::sizeText() const
{
    return std::to_string(lives(r_vtx));
}

std::string Position::sizeTitle() const
{
    return "Lives";
}

void Position::setFromLine(const Line& line)
{
    setLine(line);
}

void Position::setFromString(const std::string& position)
{
    textToLine(position, r_vtx);
    vertexUpToDate = true;
    structureUpToDate = false;
}

int Position::gameFamily() const
{
    return ImpartialFamily;
}

std::uint32_t Position::lineTerminator() const
{
    return PositionEnd;
}

void Position::computeLineChildren()
{
    if (!structureUpToDate)
        swapParts(lentLands, lentSpareLands);
    makeUpToDate();
    lineChildren.clear();
    // Each land gives its line back as it found it, so the position's line stays as it is.
    for (std::size_t l = 0; l < r_str.size(); ++l) {
        Land& land = r_str[l];
        land.compute_children();
        if (r_str.size() == 1) {
            land.handChildrenOn(lineChildren, PositionEnd);
            continue;
        }
        for (const Line& landChild : land.children) {
            for (std::size_t other = 0; other < r_str.size(); ++other)
                if (other != l)
                    lineChildren.append(r_str[other].r_vtx);
            lineChildren.append(landChild);
            lineChildren.append(PositionEnd);
            lineChildren.endItem();
        }
        land.children.clear();
    }
    lineChildren.sortAndMerge();
    swapParts(lentLands, lentSpareLands);
    structureUpToDate = false;
}

void Position::normalize()
{
    // Each land becomes its normal lands on its own; the lands are then sorted. The lands
    // are cut from the line as its structure would read them: the 311 at its end dropped,
    // and a last land without its 310 closed by one.
    thread_local Line land;
    thread_local Line normal;
    thread_local std::vector<Piece> pieces;
    makeLineCurrent();
    normal.clear();
    std::size_t rest = 0;
    forEachLand(r_vtx, [&](std::size_t begin, std::size_t end) {
        land.assign(r_vtx.begin() + begin, r_vtx.begin() + end + 1);
        appendNormalLands(land, normal);
        rest = end + 1;
    });
    std::size_t end = r_vtx.size();
    if (end > rest && r_vtx[end - 1] == PositionEnd)
        --end;
    if (rest < end) {
        land.assign(r_vtx.begin() + rest, r_vtx.begin() + end);
        land.push_back(LandEnd);
        appendNormalLands(land, normal);
    }
    pieces.clear();
    forEachLand(normal, [&](std::size_t begin, std::size_t end) { pieces.push_back({begin, end + 1 - begin}); });
    sortPieces(normal.data(), pieces);
    r_vtx.clear();
    for (const Piece& piece : pieces)
        r_vtx.insert(r_vtx.end(), normal.begin() + piece.start, normal.begin() + piece.start + piece.size);
    r_vtx.push_back(PositionEnd);
    vertexUpToDate = true;
    structureUpToDate = false;
}

void Position::fillMoveOrdering(MoveOrdering& ordering) const
{
    if (sproutsSettings().useExtendedConjecture) {
        const bool hint = opensWithSixLoneZeros(r_vtx);
        ordering.conjecture = hint ? 1 : 0;
        if (hint) {
            const Line reduced = conjectureReduction(r_vtx);
            ordering.conjecturePosition.assign(reduced.begin(), reduced.end());
        }
    }
    ordering.param.push_back(lives(r_vtx));
    ordering.param.push_back(-static_cast<int>(landCount(r_vtx)));
    ordering.param.push_back(estimatedChildren(r_vtx));
}

bool Position::isSplit() const
{
    return landCount(r_vtx) >= 2;
}

void Position::writeLineComponents(LineList& components) const
{
    components.clear();
    forEachLand(r_vtx, [&](std::size_t begin, std::size_t end) {
        components.append(std::span<const std::uint32_t>(r_vtx.data() + begin, end + 1 - begin));
        components.append(PositionEnd);
        components.endItem();
    });
}

bool Position::isTerminal() const
{
    return landCount(r_vtx) == 0;
}

double Position::searchCostEstimate() const
{
    int smallest = -1;
    forEachLand(r_vtx, [&](std::size_t begin, std::size_t end) {
        const int landLives = lives(Line(r_vtx.begin() + begin, r_vtx.begin() + end));
        if (smallest < 0 || landLives < smallest)
            smallest = landLives;
    });
    return smallest < 0 ? 0.0 : std::pow(static_cast<double>(smallest), 1.5);
}

signed char Position::immediateOutcome() const
{
    return Outcome::Unknown;
}

bool Position::hasDrawing() const
{
    return false;
}

Interface Position::interface() const
{
    SproutsSettings& settings = sproutsSettings();
    Interface tab;
    tab.title = "Sprouts";
    tab.name = "Sprouts";
    tab.addRadio("Classic empty position", true, 0, 0);
    tab.addLabel("Number of spots :", 0, 1);
    tab.addInteger(2, 99, SproutsSettings::defaultStartingSpots, 0, 2);
    tab.linkInt(settings.startingSpots, "StartingSpots");
    tab.addLabel("Topology :", 2, 1);
    tab.addInteger(-99, 99, SproutsSettings::defaultTopology, 2, 2);
    tab.linkInt(settings.topology, "Topology");
    tab.addRadio("Given start position", SproutsSettings().isGivenPosition, 3, 0);
    tab.linkBool(settings.isGivenPosition, "isGivenPosition");
    tab.addLabel("Vertex representation :", 3, 1);
    tab.addTextField(SproutsSettings::defaultGivenPosition, 3, 2);
    tab.linkText(settings.givenPosition, "givenPosition");
    tab.addCheckBox("Use extended conjecture", SproutsSettings().useExtendedConjecture, 4, 0);
    tab.linkBool(settings.useExtendedConjecture, "useExtendedConjecture");
    return tab;
}

void Position::publishStartPosition() const
{
    const SproutsSettings& settings = sproutsSettings();
    StartPosition& start = startPosition();
    start.isString = false;
    start.line = settings.isGivenPosition ? textToLine(settings.givenPosition)
                                          : startLine(settings.startingSpots, settings.topology);
}

// Five spots on the plane: their trees take a few seconds and serve every larger start
// (measured on 12 spots, see the README); a smaller start, of as many lives as a given
// position has, is its own seed. The other surfaces have no measured seed.
Line Position::treeSeedLine() const
{
    constexpr int seedSpots = 5;
    const SproutsSettings& settings = sproutsSettings();
    if (settings.topology != 0)
        return {};
    const int spots = settings.isGivenPosition ? (lives(textToLine(settings.givenPosition)) + 2) / 3
                                               : settings.startingSpots;
    return startLine(std::clamp(spots, 1, seedSpots), 0);
}

std::string Position::positionTextFault(std::string_view text) const
{
    return sproutsTextFault(text);
}

std::string Position::startPositionFault() const
{
    const SproutsSettings& settings = sproutsSettings();
    if (!settings.isGivenPosition)
        return {};
    const std::string fault = sproutsTextFault(settings.givenPosition);
    return fault.empty() ? fault : "givenPosition: " + fault;
}

std::string Position::startPositionTitle() const
{
    const SproutsSettings& settings = sproutsSettings();
    if (settings.isGivenPosition)
        return settings.givenPosition;
    std::string title = "p=" + std::to_string(settings.startingSpots);
    if (settings.topology == 1)
        title += " Torus";
    else if (settings.topology == -2)
        title += " Klein";
    else if (settings.topology != 0)
        title += " / topo=" + std::to_string(settings.topology);
    return title;
}
