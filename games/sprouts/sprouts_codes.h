#ifndef VINX_GAMES_SPROUTS_SPROUTS_CODES_H
#define VINX_GAMES_SPROUTS_SPROUTS_CODES_H

#include <cstdint>

// The values of a Sprouts line: spots by their lives, letters (spots with one life
// seen in two places) by class, and the separators of the nesting.
namespace spr {

constexpr std::uint32_t ThreeLives = 0;
constexpr std::uint32_t TwoLives = 1;
constexpr std::uint32_t OneLife = 2;
constexpr std::uint32_t Dead = 3;

constexpr std::uint32_t FirstOneBoundaryLetter = 4;
constexpr std::uint32_t LastOneBoundaryLetter = 103;
constexpr std::uint32_t FirstTwoBoundaryLetter = 104;
constexpr std::uint32_t LastTwoBoundaryLetter = 203;
constexpr std::uint32_t FirstTwoRegionLetter = 204;
constexpr std::uint32_t LastTwoRegionLetter = 303;

// Letters made by a move: an end that had two lives, the other such end, the new spot.
constexpr std::uint32_t NewEnd = 304;
constexpr std::uint32_t NewSecondEnd = 305;
constexpr std::uint32_t NewMiddle = 306;
constexpr std::uint32_t LastLetter = 306;

constexpr std::uint32_t BoundaryEnd = 307;
constexpr std::uint32_t SurfaceMark = 308;
constexpr std::uint32_t RegionEnd = 309;
constexpr std::uint32_t LandEnd = 310;
constexpr std::uint32_t PositionEnd = 311;

// Surface numbers: the plane, then handles above and cross-caps below.
constexpr std::uint32_t Plane = 10000;
// Typed surfaces are held to this many handles or cross-caps, so that a surface
// number never collides with a spot code.
constexpr std::uint32_t MaxSurfaceCount = 9000;

// Tables indexed by letter code have this size.
constexpr std::uint32_t LetterTableSize = LastLetter + 1;

constexpr bool isSpotDigit(std::uint32_t code) { return code <= Dead; }
constexpr bool isLetter(std::uint32_t code) { return code >= FirstOneBoundaryLetter && code <= LastLetter; }
constexpr bool isOneBoundaryLetter(std::uint32_t code)
{
    return code >= FirstOneBoundaryLetter && code <= LastOneBoundaryLetter;
}
constexpr bool isTwoBoundaryLetter(std::uint32_t code)
{
    return code >= FirstTwoBoundaryLetter && code <= LastTwoBoundaryLetter;
}
constexpr bool isTwoRegionLetter(std::uint32_t code)
{
    return code >= FirstTwoRegionLetter && code <= LastTwoRegionLetter;
}
// The letters the normal form still has to classify: 2-region and new letters.
constexpr bool isUnclassifiedLetter(std::uint32_t code)
{
    return code >= FirstTwoRegionLetter && code <= LastLetter;
}
// 1-boundary or 2-boundary letter: a letter whose two places lie in one region.
constexpr bool isInnerLetter(std::uint32_t code)
{
    return code >= FirstOneBoundaryLetter && code <= LastTwoBoundaryLetter;
}

constexpr bool isOrientable(std::uint32_t surface) { return surface >= Plane; }
// Handles of an orientable surface, cross-caps of a non-orientable one.
constexpr std::uint32_t surfaceCount(std::uint32_t surface)
{
    return surface >= Plane ? surface - Plane : Plane - surface;
}
constexpr std::uint32_t surfaceNumber(bool orientable, std::uint32_t count)
{
    return orientable ? Plane + count : Plane - count;
}

}

#endif
