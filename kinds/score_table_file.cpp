#include "kinds/score_table_file.h"

#include "kinds/score_table.h"

#include "bases/base_file.h"
#include "bases/file_replacement.h"

#include <QFile>

#include <charconv>
#include <cstdio>
#include <string_view>

const char* const scoreTableHeader = "[Score:Win_Table]";

namespace {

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

// A bound is a coin count of a position: at most the 250 coins of a contract.
bool readBound(std::string_view& text, unsigned char& bound)
{
    unsigned value = 0;
    if (!skipBlank(text) || !readNumber(text, value, 10) || value > 250)
        return false;
    bound = static_cast<unsigned char>(value);
    return true;
}

bool parseEntry(std::string_view line, ScoreTable::Entry& entry)
{
    return readNumber(line, entry.check, 16) && entry.check != 0 && readBound(line, entry.minimum)
        && readBound(line, entry.maximum) && readBound(line, entry.coins) && line.empty()
        && entry.minimum <= entry.maximum && entry.maximum <= entry.coins;
}

}

std::string writeScoreTableFile(const QString& fileName, const ScoreTable& table)
{
    FileReplacement file(fileName.toStdString());
    if (!file.open())
        return file.failure();
    // Written by blocks: a table of gigabytes would double the memory as one text.
    constexpr std::size_t blockSize = std::size_t{1} << 20;
    std::string text = std::string(scoreTableHeader) + "\n";
    text.reserve(blockSize + 64);
    bool written = true;
    char line[64];
    table.forEachEntry([&](const ScoreTable::Entry& entry) {
        const int length = std::snprintf(line, sizeof line, "%016llx %u %u %u\n",
                                         static_cast<unsigned long long>(entry.check), entry.minimum, entry.maximum,
                                         entry.coins);
        text.append(line, static_cast<std::size_t>(length));
        if (text.size() >= blockSize) {
            written = written && file.write(text.data(), text.size());
            text.clear();
        }
    });
    if (!written || !file.write(text.data(), text.size()) || !file.commit())
        return file.failure();
    return std::string();
}

std::string loadScoreTableFile(const QString& fileName, ScoreTable& table, std::string& notice)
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
        if (end == std::string_view::npos && lineNumber > 0) {
            notice = incompleteLastLineMessage;
            break;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != scoreTableHeader)
                return "This file is for a different database.";
            continue;
        }
        ScoreTable::Entry entry;
        if (!parseEntry(line, entry))
            return "line " + std::to_string(lineNumber) + " is not an entry of a win table";
        table.restore(entry);
    }
    if (lineNumber == 0)
        return "This file is for a different database.";
    return std::string();
}
