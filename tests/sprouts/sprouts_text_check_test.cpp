/*
 * Checks sproutsTextFault, which answers with a message for a refused text and with an empty
 * string for an accepted one. Fixed tables cover known faults and valid texts, and positions from
 * random games must be accepted too. RandomSprouts then supplies both character noise and nearly
 * valid positions; those that are accepted and small enough go through computeWith, which must
 * finish without a message or a fatal error and yield texts that are accepted in turn.
 */
#include "foundation/fatal_error.h"
#include "games/sprouts/sprouts_text.h"
#include "games/sprouts/sprouts_text_check.h"
#include "sprouts_test_support.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What a computation does with a given position: normalise it and list its children,
// each normalised too. The answer is every normal form met.
std::vector<std::string> computeWith(const std::string& text)
{
    Position position = sprouts(text);
    // Normalising comes first, so the children are those of the normal form, unlike in
    // normalizedChildren, which starts from the text as typed.
    position.normalize();
    std::vector<std::string> normalForms = {position.toString()};
    position.computeLineChildren();
    for (const std::span<const std::uint32_t> child : position.getLineChildren())
        normalForms.push_back(normalFormOfLine(Line(child.begin(), child.end())));
    return normalForms;
}

// Random positions built as the game writes them, with letters placed where their
// class says or, now and then, anywhere; then a few random edits.
class RandomSprouts {
public:
    // A fixed seed repeats the same texts from run to run with a given standard library.
    explicit RandomSprouts(unsigned seed) : random(seed) {}

    // Any short text over the characters of positions.
    std::string anyText()
    {
        // Repeated characters are drawn more often, which favours spots, letters and separators.
        // The length runs from 0 to 12, so the empty text can occur.
        static const std::string characters = "000112233aabbzzyAABB....||++@-*(m1)9";
        std::string text(static_cast<std::size_t>(below(13)), ' ');
        for (char& character : text)
            character = characters[below(static_cast<int>(characters.size()))];
        return text;
    }

    // Builds one or two lands of one to three regions with one to three boundaries each. Spots go
    // in before letters, because placeLetters inserts into filled boundaries and then deals with
    // those left empty. Joining comes last, followed by the edits.
    std::string text()
    {
        std::vector<std::vector<std::vector<std::string>>> lands(1 + below(2));
        for (auto& land : lands) {
            land.resize(1 + below(3));
            for (auto& region : land)
                region.resize(1 + below(3));
        }
        for (auto& land : lands)
            for (auto& region : land)
                for (auto& boundary : region)
                    fillBoundary(boundary);
        placeLetters(lands);
        std::string text;
        for (std::size_t l = 0; l < lands.size(); ++l) {
            text += l ? "+" : "";
            for (std::size_t r = 0; r < lands[l].size(); ++r) {
                text += r ? "|" : "";
                for (std::size_t b = 0; b < lands[l][r].size(); ++b)
                    text += (b ? "." : "") + lands[l][r][b];
                // One region in eight gets a surface, written after its boundaries because a
                // surface number ends its region.
                if (below(8) == 0)
                    text += below(2) ? "@1" : "@-2";
            }
        }
        // One text in ten starts with a run, joined by "." so that it forms a boundary of its own.
        // The count goes from 0 to 5, and 0 is one of the faults to be refused.
        if (below(10) == 0)
            text = "0*" + std::to_string(below(6)) + (text.empty() ? "" : "." + text);
        return edited(text);
    }

private:
    std::mt19937 random;
    // Gives 0 to bound - 1, so bound must be at least 1.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

    // A "0" is placed alone because it may not share its boundary with other spots. Otherwise up
    // to two spots are added, with "1" twice as likely as "2" or "3", and the boundary may stay
    // empty for now.
    void fillBoundary(std::string& boundary)
    {
        if (below(3) == 0) {
            boundary = "0";
            return;
        }
        for (int spots = below(3); spots > 0; --spots)
            boundary += "1123"[below(4)];
    }

    // Places up to three letters: kind 0 has both places in one boundary, kind 1 in one region,
    // kind 2 in one land. The second place is drawn at random, so kind 1 can hit the same boundary
    // twice and kind 2 the same region, which gives texts to be refused.
    template <class Lands>
    void placeLetters(Lands& lands)
    {
        const auto insertAt = [this](std::string& boundary, const std::string& letter) {
            // The letter replaces a lone "0", which could not stand beside it.
            if (boundary == "0")
                boundary.clear();
            boundary.insert(static_cast<std::size_t>(below(static_cast<int>(boundary.size()) + 1)), letter);
        };
        // One counter per kind. With at most three letters in all, the remainder by 3 never gives
        // a name twice.
        int next[3] = {0, 0, 0};
        for (int letters = below(4); letters > 0; --letters) {
            auto& land = lands[below(static_cast<int>(lands.size()))];
            auto& region = land[below(static_cast<int>(land.size()))];
            auto& boundary = region[below(static_cast<int>(region.size()))];
            const int kind = below(3);
            const std::string letter(1, kind == 0 ? "abc"[next[0]++ % 3] : kind == 1 ? "zyx"[next[1]++ % 3]
                                                                                    : "ABC"[next[2]++ % 3]);
            insertAt(boundary, letter);
            // One letter in six keeps a single place, a fault on purpose.
            if (below(6) == 0)
                continue;
            if (kind == 0)
                insertAt(boundary, letter);
            else if (kind == 1)
                insertAt(region[below(static_cast<int>(region.size()))], letter);
            else
                insertAt(land[below(static_cast<int>(land.size()))][0], letter);
        }
        // Three in four of the boundaries still empty become "2"; the others stay empty and make
        // the text faulty.
        for (auto& land : lands)
            for (auto& region : land)
                for (auto& boundary : region)
                    if (boundary.empty() && below(4))
                        boundary = "2";
    }

    std::string edited(std::string text)
    {
        static const std::string characters = "0123abzAB.|+@*-!( )m9";
        // Three texts in four pass unchanged; the others get one or two edits.
        for (int edits = below(4) == 0 ? 1 + below(2) : 0; edits > 0; --edits) {
            const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
            const char character = characters[below(static_cast<int>(characters.size()))];
            // The drawn place may be just past the end, where a character can be inserted but not
            // replaced.
            if (below(2) && at < text.size())
                text[at] = character;
            else
                text.insert(at, 1, character);
        }
        return text;
    }
};

}

// Each expected fault is a part of the message, so a case may leave out the rest. Places count
// from 1. Boundaries are closed loops: in "ab1ba" the first and last "a" are neighbours. A spot
// "3" does not separate letters, so "1a3a2" is refused like "1aa".
TEST(SproutsTextCheck, BadTextsAreRefusedWithThePlaceOfTheirFault)
{
    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"", "the position is empty (the position without land is written \"!\")"},
        {"0*-1", "the run \"0*\" at character 1 has no count of spots"},
        {"0*", "the run \"0*\" at character 1 has no count of spots"},
        {"0*0", "the run \"0*\" at character 1 counts 0 spots; it may count 1 to 1000"},
        {"0*5000", "the run \"0*\" at character 1 counts 5000 spots; it may count 1 to 1000"},
        {"0*99999999999999999999", "counts 99999999999999999999 spots"},
        {"1.10*2", "the run \"0*\" at character 4 does not start its boundary"},
        {"0*2a", "the run \"0*\" at character 1 does not end its boundary"},
        {"}", "unexpected '}' at character 1"},
        {"9999", "unexpected '9' at character 1"},
        {"0 1", "unexpected blank at character 2"},
        {std::string("1a\0a", 4), "unexpected byte 0x00 at character 3"},
        {"|", "an empty boundary ends at character 1"},
        {".", "an empty boundary ends at character 1"},
        {"0..0", "an empty boundary ends at character 3"},
        {"0.", "the text ends with an empty boundary"},
        {"0+", "the text ends with an empty boundary"},
        {"01", "the boundary ending at character 2 holds a spot \"0\" with other spots"},
        {"1a0a", "the boundary ending at character 4 holds a spot \"0\""},
        {"zzzz", "the letter 'z' at character 1 appears 4 times in its region; a letter is one spot seen in two places"},
        {"aaaa", "the letter 'a' at character 1 appears 4 times in its boundary"},
        {"garbage", "the letter 'r' at character 3 appears once in its region"},
        {"1a.1a", "the letter 'a' at character 2 appears once in its boundary"},
        {"1aa", "the letter 'a' at character 2 has its two places side by side in its boundary"},
        {"0.a2a", "the letter 'a' at character 3 has its two places side by side in its boundary"},
        {"ab1ba", "the letter 'a' at character 1 has its two places side by side in its boundary"},
        {"aa", "the letter 'a' at character 1 has its two places side by side"},
        {"1a3a2", "the letter 'a' at character 2 has its two places side by side"},
        {"1b2a.1a1b", "the letter 'b' at character 2 appears once in its boundary"},
        {"1zz", "the letter 'z' at character 2 appears twice in one boundary, but names a spot in two boundaries of its region"},
        {"1z|1z", "the letter 'z' at character 2 appears once in its region"},
        {"1A.1A", "the letter 'A' at character 2 appears twice in one region, but names a spot in two regions of its land"},
        {"1A+1A", "the letter 'A' at character 2 appears once in its land"},
        {"m(0)m(0)", "the letter starting at character 1 is not written m(1) to m(100)"},
        {"Z(101)", "the letter starting at character 1 is not written Z(1) to Z(100)"},
        {"n(3", "the letter starting at character 1 is not written n(1) to n(100)"},
        {"m(1)2m(2)", "the letter 'm(1)' at character 1 appears once"},
        {"0@", "the surface number after '@' at character 2 has no digits"},
        {"0@-", "the surface number after '@' at character 2 has no digits"},
        {"0@9001", "the surface number after '@' at character 2 is above 9000"},
        {"0@1.0", "unexpected '.' at character 4 after a surface number, which ends its region"},
        {"1-2-", "the letter '-' at character 2 is a letter of a move"},
        {"0!", "'!' at character 2: the position without land is \"!\" alone"},
        {"!!", "'!' at character 1"},
    };
    // PrintToString keeps unprintable characters, such as the zero byte, visible in the failure
    // text.
    for (const Case& c : cases)
        EXPECT_NE(sproutsTextFault(c.text).find(c.fault), std::string::npos)
            << testing::PrintToString(c.text) << " gives: " << sproutsTextFault(c.text);
}

TEST(SproutsTextCheck, TextsTheGameWritesAreAccepted)
{
    // Includes the ends of the allowed ranges, such as "0*1000", and positions with little or no
    // play left, such as "3".
    for (const char* text : {"!", "0", "0*2", "0*12", "0*4@-2", "0*5@1", "0@1|0", "0@2+1", "0*3+0.A|0.A", "0.1a1a.AB|AB",
                             "0*22.1a1a.ABC.DE|0*9.DE|0*2.1abABCba", "a1a2", "2ab2ba+zy.zy|1", "0.AB@3|AB", "3", "0.2",
                             "1m(1)1m(1).m(13)1m(13)2.zA.z|A", "n(13).n(13)Z(26)|Z(26)", "0*1000"})
        EXPECT_EQ(sproutsTextFault(text), "") << text;
    // Positions met along random games are all accepted, as written.
    std::mt19937 random(77);
    for (const std::string& position : randomPositions("0*6", 30, random))
        EXPECT_EQ(sproutsTextFault(position), "") << position;
    for (const std::string& position : randomPositions("0*4@1", 10, random))
        EXPECT_EQ(sproutsTextFault(position), "") << position;
}

TEST(SproutsTextCheck, RandomTextsAreRefusedOrComputedWithoutAMessage)
{
    RandomSprouts generator(4711);
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        // Even rounds use plain noise and odd rounds structured texts, so both the refusing and
        // the accepting side get work.
        const std::string text = round % 2 ? generator.text() : generator.anyText();
        if (!sproutsTextFault(text).empty()) {
            ++refused;
            continue;
        }
        // Small enough for the children to come quickly.
        if (lives(textToLine(text)) > 15)
            continue;
        // Texts above 15 lives were skipped just before and count neither as accepted nor as
        // refused.
        ++accepted;
        DiagnosticCapture capture;
        // Must be matched by GetCapturedStderr before the next round, as googletest allows one
        // capture of stderr at a time.
        testing::internal::CaptureStderr();
        std::vector<std::string> normalForms;
        bool fatal = false;
        try {
            normalForms = computeWith(text);
        } catch (const FatalError&) {
            // The exception is only noted here, so that the capture is closed before an assertion
            // can leave the test.
            fatal = true;
        }
        const std::string output = capture.text();
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(fatal) << text << "\n" << errors;
        ASSERT_EQ(output + errors, "") << text;
        // What the databases store reads back as a position.
        for (const std::string& normal : normalForms)
            ASSERT_EQ(sproutsTextFault(normal), "") << text << " -> " << normal;
    }
    // Guards the test itself: if the generator or the check changed so that nearly all texts fell
    // on one side, the loop would pass while proving little.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}
