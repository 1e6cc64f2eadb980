/*
 * Shortens position texts and turns them back. Compressing takes two passes: pairPass turns pairs
 * of cells into lower-case letters, then compressDotsInto folds runs of equal letters into a
 * double letter or a count and drops a closing E or F. uncompressDots undoes both in one pass
 * through expansion, repeating the last expanded text for a count. The pair table, doubleLetter
 * and expansion have to agree, since a letter changed on one side would come back as other cells.
 */
#include "games/boards/dots_compression.h"

#include "foundation/diagnostic.h"

#include <array>
#include <charconv>
#include <cctype>

namespace {

// The letters of the pairs of cells, by their two bytes; 0 where they make no pair.
struct PairLetters {
    std::array<std::array<char, 128>, 128> letter{};

    PairLetters()
    {
        // The place in this list sets the letter, 'a' for AL through 'o' for GG, and expansion
        // spells out the same order. A pair moved or inserted here changes the meaning of texts
        // already written.
        static constexpr std::array<const char*, 15> pairs = {"AL", "AG", "BL", "BG", "CL", "CG", "LA", "LB",
                                                              "LC", "LG", "GA", "GB", "GC", "GL", "GG"};
        for (std::size_t i = 0; i < pairs.size(); ++i)
            letter[static_cast<unsigned char>(pairs[i][0])][static_cast<unsigned char>(pairs[i][1])] =
                static_cast<char>('a' + i);
    }
};

char pairLetter(char first, char second)
{
    static const PairLetters table;
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    // The table has 128 rows and columns, so larger bytes are answered with 0 before they can
    // index it.
    return a < 128 && b < 128 ? table.letter[a][b] : 0;
}

bool opensPair(char c) { return c == 'A' || c == 'B' || c == 'C' || c == 'L' || c == 'G'; }

// The pairs of cells as letters, written into letters; never longer than the text.
void pairPass(std::string_view text, std::string& letters)
{
    letters.resize(text.size());
    char* out = letters.data();
    std::size_t i = 0;
    while (i < text.size()) {
        const char first = text[i];
        if (!opensPair(first) || i + 1 >= text.size()) {
            *out++ = first;
            ++i;
            continue;
        }
        const char second = text[i + 1];
        // A star pair takes in the closing F after A and B only: "A*F" becomes t, while "A*E"
        // becomes p and then E. After C the F stays a letter of its own, so "C*F" gives s and F.
        if (second == '*' && (first == 'A' || first == 'B')) {
            const bool closed = i + 2 < text.size() && text[i + 2] == 'F';
            *out++ = first == 'A' ? (closed ? 't' : 'p') : (closed ? 'q' : 'r');
            i += closed ? 3 : 2;
            continue;
        }
        if (second == '*' && first == 'C') {
            *out++ = 's';
            i += 2;
            continue;
        }
        const char letter = pairLetter(first, second);
        if (letter != 0) {
            *out++ = letter;
        } else {
            *out++ = first;
            *out++ = second;
        }
        i += 2;
    }
    letters.resize(static_cast<std::size_t>(out - letters.data()));
}

// The letters v to z stand for no single pair, so the decoder cannot confuse them. Doubles without
// a letter here stay written twice.
char doubleLetter(char c)
{
    switch (c) {
    case 'c': return 'v';
    case 'e': return 'y';
    case 'i': return 'w';
    case 'j': return 'x';
    case 'o': return 'z';
    default: return 0;
    }
}

std::string_view expansion(char c)
{
    switch (c) {
    case 'a': return "AL";
    case 'b': return "AG";
    case 'c': return "BL";
    case 'd': return "BG";
    case 'e': return "CL";
    case 'f': return "CG";
    case 'g': return "LA";
    case 'h': return "LB";
    case 'i': return "LC";
    case 'j': return "LG";
    case 'k': return "GA";
    case 'l': return "GB";
    case 'm': return "GC";
    case 'n': return "GL";
    case 'o': return "GG";
    case 'p': return "A*";
    case 'q': return "B*F";
    case 'r': return "B*";
    case 's': return "C*";
    case 't': return "A*F";
    case 'v': return "BLBL";
    case 'w': return "LCLC";
    case 'x': return "LGLG";
    case 'y': return "CLCL";
    case 'z': return "GGGG";
    case 'X': return "0";
    default: return {};
    }
}

}

std::string compressDots(std::string_view position)
{
    std::string compact;
    compressDotsInto(position, compact);
    return compact;
}

// A run is written in no more characters than it has, so the text has room enough.
void compressDotsInto(std::string_view position, std::string& compact)
{
    // position is read to its end before compact is resized, so the two may share a buffer.
    thread_local std::string letters;
    pairPass(position, letters);
    compact.resize(letters.size());
    char* out = compact.data();
    std::size_t i = 0;
    while (i < letters.size()) {
        const char c = letters[i];
        std::size_t end = i;
        while (end < letters.size() && letters[end] == c)
            ++end;
        const std::size_t run = end - i;
        // Only a run that reaches the end of the text is dropped; an earlier E or F stays.
        // "CLCLCLC*F" is e, e, e, s, F after the first pass and "e3s" after this one.
        if (end == letters.size() && (c == 'E' || c == 'F'))
            break;
        if (run == 2 && doubleLetter(c) != 0) {
            *out++ = doubleLetter(c);
        } else {
            *out++ = c;
            if (run == 2)
                *out++ = c;
            else if (run > 2)
                out = std::to_chars(out, compact.data() + compact.size(), run).ptr;
        }
        i = end;
    }
    compact.resize(static_cast<std::size_t>(out - compact.data()));
}

std::string uncompressDots(std::string_view compressed)
{
    // A count needs a text before it to repeat, so a leading digit is reported and the input
    // handed back unchanged.
    if (!compressed.empty() && std::isdigit(static_cast<unsigned char>(compressed.front()))) {
        Diagnostic() << "Error in uncompress";
        return std::string(compressed);
    }
    std::string text;
    std::string last;
    std::size_t i = 0;
    while (i < compressed.size()) {
        const char c = compressed[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            int count = 0;
            while (i < compressed.size() && std::isdigit(static_cast<unsigned char>(compressed[i])))
                count = 10 * count + (compressed[i++] - '0');
            // The text was appended once when its letter was read, so a count of n adds n - 1
            // more: "e3" gives CL and then CL twice.
            for (int more = 1; more < count; ++more)
                text += last;
            continue;
        }
        const std::string_view expanded = expansion(c);
        last = expanded.empty() ? std::string(1, c) : std::string(expanded);
        text += last;
        ++i;
    }
    // The letters q and t already end in F, so nothing is added after them; an empty text stays
    // empty.
    if (!text.empty() && text.back() != 'E' && text.back() != 'F')
        text.push_back('F');
    return text;
}

bool isCompressedDots(std::string_view position)
{
    for (const char c : position)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}
