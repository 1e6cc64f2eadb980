#include "kinds/grundy_table_file.h"

#include "kinds/grundy_table.h"

#include "bases/base_file.h"
#include "bases/file_replacement.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

const char* const grundyTableHeader = "[Grundy:Table]";

namespace {

// Tables of hundreds of MB are written a block at a time.
constexpr std::size_t blockBytes = std::size_t {1} << 20;
constexpr int largestState = 0xFF;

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

template <typename Number>
void appendNumber(std::string& text, Number number, int base)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number, base);
    text.append(digits, end);
}

// A state as the table gives it: an exact nimber, or a nonempty set of refuted values.
bool isState(int state)
{
    if (state < 0 || state > largestState)
        return false;
    if (state & GrundyTable::exactFlag)
        return true;
    return state != 0 && state < (1 << GrundyTable::refutableValues);
}

// The section of the entry's frame, and the entry, or false.
bool parseEntry(std::string_view line, const std::vector<GrundyTableSection>& sections, const GrundyTableSection*& section,
                std::uint64_t& key, int& state, unsigned& workClass)
{
    int frame = 0;
    if (!readNumber(line, frame, 10) || !skipBlank(line) || !readNumber(line, key, 16) || !skipBlank(line)
        || !readNumber(line, state, 16) || !skipBlank(line) || !readNumber(line, workClass, 10) || !line.empty())
        return false;
    section = nullptr;
    for (const GrundyTableSection& candidate : sections)
        if (candidate.frame == frame)
            section = &candidate;
    return section && key != 0 && key <= GrundyTable::keyMask && section->holds(key) && isState(state)
        && workClass < GrundyTable::workClasses;
}


// Sizes each table for the lines of its frame, then goes back to the start of the file.
void reserveForEntries(std::FILE* file, const std::vector<GrundyTableSection>& sections, char*& buffer,
                       std::size_t& capacity)
{
    std::vector<std::size_t> counts(sections.size(), 0);
    for (ssize_t length; (length = getline(&buffer, &capacity, file)) >= 0;) {
        std::string_view line(buffer, static_cast<std::size_t>(length));
        int frame = 0;
        if (!readNumber(line, frame, 10))
            continue;
        for (std::size_t at = 0; at < sections.size(); ++at)
            counts[at] += sections[at].frame == frame;
    }
    for (std::size_t at = 0; at < sections.size(); ++at)
        sections[at].table->reserve(counts[at]);
    std::rewind(file);
}

}

std::string writeGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections)
{
    FileReplacement file(fileName.toStdString());
    if (!file.open())
        return file.failure();
    std::string block = std::string(grundyTableHeader) + "\n";
    block.reserve(blockBytes + 64);
    bool written = true;
    for (const GrundyTableSection& section : sections) {
        section.table->forEachEntry([&](std::uint64_t key, int state, unsigned workClass) {
            appendNumber(block, section.frame, 10);
            block += ' ';
            appendNumber(block, key, 16);
            block += ' ';
            appendNumber(block, state, 16);
            block += ' ';
            appendNumber(block, workClass, 10);
            block += '\n';
            if (block.size() >= blockBytes) {
                written = written && file.write(block.data(), block.size());
                block.clear();
            }
        });
    }
    if (!written || !file.write(block.data(), block.size()) || !file.commit())
        return file.failure();
    return std::string();
}

std::string loadGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections,
                                std::string& notice)
{
    notice.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.toLocal8Bit().constData(), "rb"),
                                                               &std::fclose);
    if (!file)
        return "cannot open the file";
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const std::unique_ptr<char*, void (*)(char**)> freeBuffer(&buffer, [](char** held) { std::free(*held); });
    reserveForEntries(file.get(), sections, buffer, capacity);
    int lineNumber = 0;
    for (ssize_t length; (length = getline(&buffer, &capacity, file.get())) >= 0;) {
        std::string_view line(buffer, static_cast<std::size_t>(length));
        ++lineNumber;
        if (line.empty() || line.back() != '\n') {
            if (lineNumber > 1) {
                notice = incompleteLastLineMessage;
                break;
            }
        } else {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1) {
            if (line != grundyTableHeader)
                return "This file is for a different database.";
            continue;
        }
        const GrundyTableSection* section = nullptr;
        std::uint64_t key = 0;
        int state = 0;
        unsigned workClass = 0;
        if (!parseEntry(line, sections, section, key, state, workClass))
            return "line " + std::to_string(lineNumber) + " is not an entry of a Grundy table";
        section->table->restore(key, state, workClass);
    }
    if (lineNumber == 0)
        return "This file is for a different database.";
    return std::string();
}
