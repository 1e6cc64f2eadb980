/*
 * Saves a proof table as text and reads it back, answering with an error text or an empty string.
 * Writing skips empty slots and hands the whole text to a FileReplacement; loading checks the
 * header, then parses line by line and passes each entry to ProofTable::restore. The table is not
 * emptied first, so a key it already holds has its work added up.
 */
#include "engine/proof_table_file.h"

#include "engine/proof_table.h"

#include "bases/base_file.h"
#include "bases/file_replacement.h"

#include <QFile>

#include <charconv>
#include <cstdio>
#include <string_view>

const char* const proofTableHeader = "[DF-PN:Proof_Table]";

namespace {

// Takes the number off the front of text. std::from_chars accepts no leading blank or plus sign,
// and a value too large for Number fails.
template <typename Number>
bool readNumber(std::string_view& text, Number& number, int base)
{
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, number, base);
    if (error != std::errc() || next == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

bool skipBlank(std::string_view& text)
{
    if (text.empty() || text.front() != ' ')
        return false;
    text.remove_prefix(1);
    return true;
}

// Fields are separated by exactly one space and nothing may follow the last. Key 0 is refused
// because it marks an empty slot.
bool parseEntry(std::string_view line, ProofTable::Entry& entry)
{
    return readNumber(line, entry.key, 16) && entry.key != 0 && skipBlank(line) && readNumber(line, entry.pn, 10)
        && skipBlank(line) && readNumber(line, entry.dn, 10) && skipBlank(line) && readNumber(line, entry.work, 10)
        && line.empty();
}

}

std::string writeProofTableFile(const QString& fileName, const ProofTable& table)
{
    FileReplacement file(fileName.toStdString());
    if (!file.open())
        return file.failure();
    std::string text = std::string(proofTableHeader) + "\n";
    text.reserve(text.size() + table.size() * 40);
    // The longest line has 50 characters: 16 for the key, three numbers of up to 10 digits, three
    // spaces and the line end.
    char line[96];
    for (const ProofTable::Entry& entry : table.allEntries()) {
        if (entry.key == 0)
            continue;
        const int length = std::snprintf(line, sizeof line, "%016llx %u %u %u\n",
                                         static_cast<unsigned long long>(entry.key), entry.pn, entry.dn, entry.work);
        text.append(line, static_cast<std::size_t>(length));
    }
    // commit runs only after a complete write, so a failed one never replaces the former file.
    if (!file.write(text.data(), text.size()) || !file.commit())
        return file.failure();
    return std::string();
}

std::string loadProofTableFile(const QString& fileName, ProofTable& table, std::string& notice)
{
    notice.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot open the file";
    const QByteArray content = file.readAll();
    std::string_view text(content.constData(), static_cast<std::size_t>(content.size()));
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A cut line could still parse, with 120 shortened to 12, so it is not read. The header is
        // exempt: alone and without line end, it loads as no entries.
        if (end == std::string_view::npos && lineNumber > 0) {
            notice = incompleteLastLineMessage;
            break;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != proofTableHeader)
                return "This file is for a different database.";
            continue;
        }
        ProofTable::Entry entry;
        if (!parseEntry(line, entry))
            return "line " + std::to_string(lineNumber) + " is not an entry of a proof table";
        table.restore(entry);
    }
    if (lineNumber == 0)
        return "This file is for a different database.";
    return std::string();
}
