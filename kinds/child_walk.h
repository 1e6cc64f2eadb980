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

// The child loop of the kinds, for those that need no text: each child of game, in the
// game's order, is set in childGame and normalised, then handed to visit(childGame); a
// visit that answers true ends the walk, which then answers true. The line is the
// thread's, so the walk allocates nothing of its own.
template <typename Visit>
bool walkNormalLines(BaseGame& game, BaseGame& childGame, Visit visit)
{
    thread_local Line line;
    game.computeLineChildren();
    for (const std::span<const std::uint32_t> child : game.getLineChildren()) {
        line.assign(child.begin(), child.end());
        childGame.setFromLine(line);
        childGame.normalize();
        if (visit(childGame))
            return true;
    }
    return false;
}

// Hands a kept child to keep; answers whether the verdict decides the node.
template <typename Keep>
bool keepOrDecide(ChildVerdict verdict, Keep& keep, BaseGame& child, const std::string& text)
{
    if (verdict == ChildVerdict::Keep)
        keep(child, text);
    return verdict == ChildVerdict::Decides;
}

// The child loop with texts: each normalised child is also written as text, then judged;
// a child that decides the node ends the walk (true), a kept one is handed to keep.
// judge(childGame, text) answers a ChildVerdict; keep(childGame, text) adds the child.
// The text is the thread's.
template <typename Judge, typename Keep>
bool walkNormalChildren(BaseGame& game, BaseGame& childGame, Judge judge, Keep keep)
{
    thread_local std::string text;
    return walkNormalLines(game, childGame, [&](BaseGame& child) {
        child.writeText(text);
        return keepOrDecide(judge(child, text), keep, child, text);
    });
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
        if (keepOrDecide(judge(childGame, text), keep, childGame, text))
            return true;
    }
    return false;
}

#endif
