#ifndef VINX_KINDS_CHILD_WALK_H
#define VINX_KINDS_CHILD_WALK_H

#include "games/base_game.h"
#include "vocabulary/outcome.h"

#include <string>
#include <string_view>

// What a kind makes of one normalised child.
enum class ChildVerdict { Decides, Skip, Keep };

// A losing child decides its parent, a winning one is of no use to it; the others are
// kept to be searched.
inline ChildVerdict verdictOf(signed char outcome)
{
    if (outcome == Outcome::Loss)
        return ChildVerdict::Decides;
    return outcome == Outcome::Win ? ChildVerdict::Skip : ChildVerdict::Keep;
}

// The child loop of the kinds: each child of game, in the game's order, is set in
// childGame, normalised and written as text, then judged; a child that decides the node
// ends the walk (true), a kept one is handed to keep. judge(childGame, text) answers a
// ChildVerdict; keep(childGame, text) adds the child. The line and the text are the
// thread's, so the walk allocates nothing of its own.
template <typename Judge, typename Keep>
bool walkNormalChildren(BaseGame& game, BaseGame& childGame, Judge judge, Keep keep)
{
    thread_local Line line;
    thread_local std::string text;
    game.computeLineChildren();
    for (const std::span<const std::uint32_t> child : game.getLineChildren()) {
        line.assign(child.begin(), child.end());
        childGame.setFromLine(line);
        childGame.normalize();
        childGame.writeText(text);
        const ChildVerdict verdict = judge(childGame, text);
        if (verdict == ChildVerdict::Decides)
            return true;
        if (verdict == ChildVerdict::Keep)
            keep(childGame, text);
    }
    return false;
}

// The same walk over the text children of game, for a kind whose children carry more
// than the position: admit(text) reads the raw child text, which it may change, and
// drops the child before any work when it answers false.
template <typename Admit, typename Judge, typename Keep>
bool walkNormalTextChildren(BaseGame& game, BaseGame& childGame, Admit admit, Judge judge, Keep keep)
{
    thread_local std::string raw;
    thread_local std::string text;
    game.computeStringChildren();
    for (const std::string_view child : game.getStringChildren()) {
        raw.assign(child);
        if (!admit(raw))
            continue;
        childGame.setFromString(raw);
        childGame.normalize();
        childGame.writeText(text);
        const ChildVerdict verdict = judge(childGame, text);
        if (verdict == ChildVerdict::Decides)
            return true;
        if (verdict == ChildVerdict::Keep)
            keep(childGame, text);
    }
    return false;
}

#endif
