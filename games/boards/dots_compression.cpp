#include "games/boards/dots_compression.h"

#include <array>
#include <cctype>
#include <iostream>

namespace {

// The letter of the pair first, second, or 0 when they make no pair.
char pairLetter(char first, char second)
{
    static constexpr std::array<const char*, 15> pairs = {"AL", "AG", "BL", "BG", "CL", "CG", "LA", "LB",
                                                          "LC", "LG", "GA", "GB", "GC", "GL", "GG"};
    static constexpr const char* letters = "abcdefghijklmno";
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i][0] == first && pairs[i][1] == second)
            return letters[i];
    return 0;
}

bool opensPair(char c) { return c == 'A' || c == 'B' || c == 'C' || c == 'L' || c == 'G'; }

std::string pairPass(std::string_view text)
{
    std::string letters;
    letters.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char first = text[i];
        if (!opensPair(first) || i + 1 >= text.size()) {
            letters.push_back(first);
            ++i;
            continue;
        }
        const char second = text[i + 1];
        if (second == '*' && (first == 'A' || first == 'B')) {
            const bool closed = i + 2 < text.size() && text[i + 2] == 'F';
            letters.push_back(first == 'A' ? (closed ? 't' : 'p') : (closed ? 'q' : 'r'));
            i += closed ? 3 : 2;
            continue;
        }
        if (second == '*' && first == 'C') {
            letters.push_back('s');
            i += 2;
            continue;
        }
        const char letter = pairLetter(first, second);
        if (letter != 0) {
            letters.push_back(letter);
        } else {
            letters.push_back(first);
            letters.push_back(second);
        }
        i += 2;
    }
    return letters;
}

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
    const std::string letters = pairPass(position);
    std::string compact;
    compact.reserve(letters.size());
    std::size_t i = 0;
    while (i < letters.size()) {
        const char c = letters[i];
        std::size_t end = i;
        while (end < letters.size() && letters[end] == c)
            ++end;
        const std::size_t run = end - i;
        if (end == letters.size() && (c == 'E' || c == 'F'))
            break;
        if (run == 2 && doubleLetter(c) != 0) {
            compact.push_back(doubleLetter(c));
        } else {
            compact.push_back(c);
            if (run == 2)
                compact.push_back(c);
            else if (run > 2)
                compact += std::to_string(run);
        }
        i = end;
    }
    return compact;
}

std::string uncompressDots(std::string_view compressed)
{
    if (!compressed.empty() && std::isdigit(static_cast<unsigned char>(compressed.front()))) {
        std::cout << "Error in uncompress" << std::endl;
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
            for (int more = 1; more < count; ++more)
                text += last;
            continue;
        }
        const std::string_view expanded = expansion(c);
        last = expanded.empty() ? std::string(1, c) : std::string(expanded);
        text += last;
        ++i;
    }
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
