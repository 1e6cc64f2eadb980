#ifndef VINX_BASES_TABLE_FILE_H
#define VINX_BASES_TABLE_FILE_H

#include "bases/file_replacement.h"

#include <QString>

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The text files of the search tables (the DF-PN table, the Score kind's win table, the Grundy
// kind's tables): a header line, then one entry a line, its numbers apart by single blanks. A table
// file only guides a search, so it is read and written here apart from the databases' files.

// Reads a number in the base at the start of text and steps over it; false when none is there.
template <typename Number>
bool readTableNumber(std::string_view& text, Number& number, int base)
{
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, number, base);
    if (error != std::errc() || next == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

// Steps over the blank that parts two numbers; false when text does not start with one.
bool skipTableBlank(std::string_view& text);

// Reads the file line by line, checks its header and gives every entry line, without its line end,
// to parseEntry. The answer is an error text, empty on success: a file that does not open, another
// header, or the number of the first line that parseEntry refuses ("line N is not an entry of
// ENTRYNAME"); what was given before a bad line stays given. A last line without line end is
// dropped, and notice is then incompleteLastLineMessage.
std::string readTableFile(const QString& fileName, const char* header, const char* entryName, std::string& notice,
                          const std::function<bool(std::string_view line)>& parseEntry);

// Writes a table file a block at a time, so that a table of hundreds of MB needs no copy of itself
// as text; the file replaces the former one only once complete.
class TableFileWriter {
public:
    TableFileWriter(const QString& fileName, const char* header);

    // Appends one number, or the blank or line end after it, to the entry being written.
    template <typename Number>
    void appendNumber(Number number, int base)
    {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number, base);
        block.append(digits, end);
    }
    // A 64-bit key or check in 16 hexadecimal digits, as the files have always had it.
    void appendKey(std::uint64_t key);
    void appendBlank() { block += ' '; }
    void endEntry();

    // Why the file was not written, empty when it was.
    std::string finish();

private:
    FileReplacement file;
    std::string block;
    bool opened = false;
    bool written = true;
};

#endif
