/*
 * Writes values as text into internalString and reads them back from its front. apply sets the
 * separators and symbols, which must be the same for writing and reading. The << operators append
 * a value and, if in use, the end separator; the >> operators take tokens through getFirstToken,
 * which removes what it returns. startContainerReading must come before the elements of a
 * container are read, as it makes the element separator count.
 */
#include "foundation/string_converter.h"

#include "foundation/diagnostic.h"

// A code is a letter and its setting: CT turns charAsNumber on and C with another character turns
// it off, while B10 makes 1 the true and 0 the false symbol. Codes of other shapes change nothing.
void StringConverter::apply(const CvCd& code)
{
    const std::string& c = code.code;
    if (c.size() == 2) {
        switch (c[0]) {
        case 'C': charAsNumber = c[1] == 'T'; break;
        case 'E': endSeparator = c[1]; break;
        case 'L': terminalSeparator = c[1] == 'T'; break;
        case 'S': elementSeparator = c[1]; break;
        case 'U': useEndSeparator = c[1] == 'T'; break;
        default: break;
        }
    } else if (c.size() == 3 && c[0] == 'B') {
        trueSymbol = c[1];
        falseSymbol = c[2];
    }
}

std::string StringConverter::getFirstToken()
{
    if (internalString.empty())
        Diagnostic() << "empty internalString in getFirstToken";

    const size_t size = internalString.size();
    size_t i = 0;
    while (i < size) {
        const char c = internalString[i];
        // Outside a container the element separator is plain text: with , and ; as element and end
        // separators, a,b;c gives a,b.
        if ((readingContainer && c == elementSeparator) || c == endSeparator)
            break;
        ++i;
    }
    std::string token = internalString.substr(0, i);

    if (i == size) {
        internalString.clear();
        if (readingContainer)
            endOfContainer = true;
        return token;
    }

    // Within a container closed by ; the text 1,2;3 gives 1, then 2 with endOfContainer set, and
    // leaves 3. In 7,;3 the end separator right after the comma is consumed too, so 3 is left
    // again.
    size_t consumed = i + 1;
    if (readingContainer) {
        const bool isLast = i + 1 == size;
        if (useEndSeparator) {
            if (internalString[i] == endSeparator || isLast) {
                endOfContainer = true;
            } else if (internalString[i + 1] == endSeparator) {
                endOfContainer = true;
                consumed = i + 2;
            }
        } else if (isLast) {
            endOfContainer = true;
        }
    }
    internalString.erase(0, consumed);
    return token;
}

std::string StringConverter::firstWord(const std::string& text)
{
    std::istringstream stream(text);
    std::string word;
    stream >> word;
    return word;
}

void StringConverter::appendEndSeparatorIfUsed()
{
    if (useEndSeparator)
        internalString += endSeparator;
}

void StringConverter::appendScalar(const std::string& text)
{
    internalString += text;
    appendEndSeparatorIfUsed();
}

StringConverter& StringConverter::operator<<(const std::string& text)
{
    appendScalar(text);
    return *this;
}

StringConverter& StringConverter::operator<<(bool value)
{
    appendScalar(std::string(1, value ? trueSymbol : falseSymbol));
    return *this;
}

template <typename Char>
void StringConverter::writeCharacter(Char value)
{
    if (charAsNumber)
        appendScalar(std::to_string(static_cast<int>(value)));
    else
        appendScalar(std::string(1, static_cast<char>(value)));
}

StringConverter& StringConverter::operator<<(char value) { writeCharacter(value); return *this; }
StringConverter& StringConverter::operator<<(signed char value) { writeCharacter(value); return *this; }
StringConverter& StringConverter::operator<<(unsigned char value) { writeCharacter(value); return *this; }

StringConverter& StringConverter::operator>>(std::string& text)
{
    text = getFirstToken();
    return *this;
}

StringConverter& StringConverter::operator>>(bool& value)
{
    // Just the first character counts, and an empty token or one that doesn't start with
    // trueSymbol reads as false.
    const std::string token = getFirstToken();
    value = !token.empty() && token[0] == trueSymbol;
    return *this;
}

template <typename Char>
void StringConverter::readCharacter(Char& value)
{
    const std::string token = getFirstToken();
    if (charAsNumber) {
        // Reading into an int takes the whole number: 65 gives the character with code 65, where
        // reading into a char would stop at the 6.
        std::istringstream stream(token);
        int number = 0;
        stream >> number;
        value = static_cast<Char>(number);
        return;
    }
    value = Char{};
    for (char c : token) {
        if (c != ' ') {
            value = static_cast<Char>(c);
            break;
        }
    }
}

StringConverter& StringConverter::operator>>(char& value) { readCharacter(value); return *this; }
StringConverter& StringConverter::operator>>(signed char& value) { readCharacter(value); return *this; }
StringConverter& StringConverter::operator>>(unsigned char& value) { readCharacter(value); return *this; }

// Returns true when elements follow; an empty buffer or a leading end separator is an empty container.
bool StringConverter::startContainerReading()
{
    readingContainer = true;
    if (internalString.empty()) {
        endOfContainer = true;
        return false;
    }
    if (useEndSeparator && internalString[0] == endSeparator) {
        internalString.erase(0, 1);
        return false;
    }
    // Clears the mark that a container read earlier may have left.
    endOfContainer = false;
    return true;
}
