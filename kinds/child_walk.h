#ifndef VINX_KINDS_CHILD_WALK_H
#define VINX_KINDS_CHILD_WALK_H

#include "games/base_game.h"
#include "vocabulary/outcome.h"

#include <string>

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

#endif
