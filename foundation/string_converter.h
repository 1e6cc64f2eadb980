/*
 * Builds one text from values with << and takes values back from its front with >>. Both
 * directions share internalString and the same formatting fields, so a text has to be read under
 * the settings it was written with. Scalars go through a stream or an overload of their own, and
 * containers call << or >> again for each element. The flags readingContainer and endOfContainer
 * carry the reading state between those calls.
 */
#ifndef VINX_FOUNDATION_STRING_CONVERTER_H
#define VINX_FOUNDATION_STRING_CONVERTER_H

#include <list>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// A control code applied to a converter in an expression: it changes one setting.
struct CvCd {
    explicit CvCd(std::string code) : code(std::move(code)) {}
    std::string code;
};

// Turns scalars and containers into one flat text and reads them back.
// Writing appends to internalString; reading consumes tokens from its front.
class StringConverter {
public:
    std::string internalString;
    char elementSeparator = ' ';
    bool terminalSeparator = true;
    char falseSymbol = 'F';
    char trueSymbol = 'T';
    bool charAsNumber = true;
    char endSeparator = '-';
    bool useEndSeparator = false;
    bool readingContainer = false;
    bool endOfContainer = false;

    void apply(const CvCd& code);
    std::string getFirstToken();

    StringConverter& operator<<(const CvCd& code) { apply(code); return *this; }
    StringConverter& operator<<(const std::string& text);
    // Without this overload a literal would go to the bool one, because a pointer converts to bool
    // in preference to becoming a std::string.
    StringConverter& operator<<(const char* text) { return *this << std::string(text); }
    // The overloads for bool and the character types win over the arithmetic template below, which
    // would accept them too and print a signed char as a character.
    StringConverter& operator<<(bool value);
    StringConverter& operator<<(char value);
    StringConverter& operator<<(signed char value);
    StringConverter& operator<<(unsigned char value);

    template <typename T>
        requires std::is_arithmetic_v<T>
    StringConverter& operator<<(T value)
    {
        // A default stream keeps six significant digits, so 3.14159265 is written as 3.14159.
        std::ostringstream stream;
        stream << value;
        appendScalar(firstWord(stream.str()));
        return *this;
    }

    template <typename T>
    StringConverter& operator<<(const std::vector<T>& values) { return writeContainer(values); }
    template <typename T>
    StringConverter& operator<<(const std::list<T>& values) { return writeContainer(values); }
    template <typename T>
    StringConverter& operator<<(const std::set<T>& values) { return writeContainer(values); }

    StringConverter& operator>>(const CvCd& code) { apply(code); return *this; }
    StringConverter& operator>>(std::string& text);
    StringConverter& operator>>(bool& value);
    StringConverter& operator>>(char& value);
    StringConverter& operator>>(signed char& value);
    StringConverter& operator>>(unsigned char& value);

    template <typename T>
        requires std::is_arithmetic_v<T>
    StringConverter& operator>>(T& value)
    {
        std::istringstream stream(getFirstToken());
        // An empty token makes the extraction fail before it stores anything; the reset makes the
        // result zero in that case.
        value = T{};
        stream >> value;
        return *this;
    }

    template <typename T>
    StringConverter& operator>>(std::vector<T>& values)
    {
        values.clear();
        return readContainer<T>([&values](T&& element) { values.push_back(std::move(element)); });
    }
    template <typename T>
    StringConverter& operator>>(std::list<T>& values)
    {
        values.clear();
        return readContainer<T>([&values](T&& element) { values.push_back(std::move(element)); });
    }
    template <typename T>
    StringConverter& operator>>(std::set<T>& values)
    {
        values.clear();
        return readContainer<T>([&values](T&& element) { values.insert(std::move(element)); });
    }

private:
    static std::string firstWord(const std::string& text);
    void appendScalar(const std::string& text);
    void appendEndSeparatorIfUsed();
    template <typename Char>
    void writeCharacter(Char value);
    template <typename Char>
    void readCharacter(Char& value);
    bool startContainerReading();

    template <typename Container>
    StringConverter& writeContainer(const Container& values)
    {
        // The end separator is switched off while the elements are written, so that nested
        // containers add none and it can follow only the outermost one.
        const bool savedUseEnd = useEndSeparator;
        useEndSeparator = false;
        bool first = true;
        for (const auto& element : values) {
            // Three elements get two separators here, between them, when terminalSeparator is
            // false, and three, one after each, when it is true.
            if (!terminalSeparator && !first)
                internalString += elementSeparator;
            *this << element;
            if (terminalSeparator)
                internalString += elementSeparator;
            first = false;
        }
        useEndSeparator = savedUseEnd;
        appendEndSeparatorIfUsed();
        return *this;
    }

    template <typename T, typename Insert>
    StringConverter& readContainer(Insert insert)
    {
        if (startContainerReading()) {
            // At least one element is read once startContainerReading has agreed. endOfContainer
            // must be true after the last one, or the loop goes on.
            do {
                T element{};
                *this >> element;
                insert(std::move(element));
            } while (!endOfContainer);
        }
        readingContainer = false;
        return *this;
    }
};

#endif
