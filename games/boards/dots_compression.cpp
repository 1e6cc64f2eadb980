/*
 * Shortens Strings-and-Coins position texts and restores them. Compression turns pairs of cells
 * into lowercase letters, then merges equal neighbouring letters into a double letter or a letter
 * with a count; expansion undoes both steps from left to right. The two directions share no table,
 * so the pair list, the double letters and the expansions must change together. The closing letter
 * is dropped and comes back as "F": "LGLGLG*E" becomes "j3*", which expands to "LGLGLG*F".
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
        static constexpr std::array<const char*, 15> pairs = {"AL", "AG", "BL", "BG", "CL", "CG", "LA", "LB",
                                                              "LC", "LG", "GA", "GB", "GC", "GL", "GG"};
        // The index gives the letter, from "AL" as 'a' to "GG" as 'o', so the order of the list
        // must match the cases of expansion().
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
    // Bytes from 128 up would index past the table, so they count as making no pair.
    return a < 128 && b < 128 ? table.letter[a][b] : 0;
}

bool opensPair(char c) { return c == 'A' || c == 'B' || c == 'C' || c == 'L' || c == 'G'; }

// Reads the pairs of cells as letters, from left to right, handing each to emit.
template <typename Emit>
void readPairs(std::string_view text, Emit emit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char first = text[i];
        // A character that starts no pair, or the last one left alone, passes through unchanged
        // and shifts the pairing of what follows by one.
        if (!opensPair(first) || i + 1 >= text.size()) {
            emit(first);
            ++i;
            continue;
        }
        const char second = text[i + 1];
        // A row end after a coin gets its own letter, and a following "F" is absorbed with it:
        // "A*F" is 't', while "A*" before anything else is 'p'. After "C*" an "F" stays a separate
        // character.
        if (second == '*' && (first == 'A' || first == 'B')) {
            const bool closed = i + 2 < text.size() && text[i + 2] == 'F';
            emit(first == 'A' ? (closed ? 't' : 'p') : (closed ? 'q' : 'r'));
            i += closed ? 3 : 2;
            continue;
        }
        if (second == '*' && first == 'C') {
            emit('s');
            i += 2;
            continue;
        }
        const char letter = pairLetter(first, second);
        if (letter != 0) {
            emit(letter);
        } else {
            // Pairs outside the list, such as "LL" or "G*", go out as two plain characters.
            emit(first);
            emit(second);
        }
        i += 2;
    }
}

// The letter for exactly two equal pairs, or 0 where the letter is simply written twice.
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
    // A plain "0" could not stand in compressed text, where digits are read as a repeat count.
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

// One pass: the letters of the pairs are counted in runs as they come. A run is written
// in no more characters than it has, and there are no more letters than characters, so
// the text has room enough.
void compressDotsInto(std::string_view position, std::string& compact)
{
    // The position must not view into compact, which is resized and overwritten while the position
    // is still being read.
    compact.resize(position.size());
    char* out = compact.data();
    char* const end = compact.data() + compact.size();
    char letter = 0;
    std::size_t run = 0;
    const auto writeRun = [&] {
        if (run == 2 && doubleLetter(letter) != 0) {
            *out++ = doubleLetter(letter);
            return;
        }
        *out++ = letter;
        if (run == 2)
            *out++ = letter;
        else if (run > 2)
            out = std::to_chars(out, end, run).ptr;
    };
    readPairs(position, [&](char next) {
        if (run > 0 && next == letter) {
            ++run;
            return;
        }
        if (run > 0)
            writeRun();
        letter = next;
        run = 1;
    });
    // The closing letter of the last table is left out.
    if (run > 0 && letter != 'E' && letter != 'F')
        writeRun();
    compact.resize(static_cast<std::size_t>(out - compact.data()));
}

std::string uncompressDots(std::string_view compressed)
{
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
            // The first copy was added with the letter itself, so "j3" adds two more.
            for (int more = 1; more < count; ++more)
                text += last;
            continue;
        }
        const std::string_view expanded = expansion(c);
        last = expanded.empty() ? std::string(1, c) : std::string(expanded);
        text += last;
        ++i;
    }
    // A text ending in 't' or 'q' already carries its "F", and an empty text stays empty.
    if (!text.empty() && text.back() != 'E' && text.back() != 'F')
        text.push_back('F');
    return text;
}

// Plain position texts use no lowercase letters, so a single one marks the compressed form.
bool isCompressedDots(std::string_view position)
{
    for (const char c : position)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}
