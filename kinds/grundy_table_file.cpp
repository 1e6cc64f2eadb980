#include "kinds/grundy_table_file.h"

#include "kinds/grundy_table.h"

#include "bases/table_file.h"

#include <string_view>

const char* const grundyTableHeader = "[Grundy:Table]";

namespace {

constexpr int largestState = 0xFF;
constexpr const char* entryName = "a Grundy table";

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
bool parseEntry(std::string_view line, const std::vector<GrundyTableSection>& sections,
                const GrundyTableSection*& section, std::uint64_t& key, int& state, unsigned& workClass)
{
    int frame = 0;
    if (!readTableNumber(line, frame, 10) || !skipTableBlank(line) || !readTableNumber(line, key, 16)
        || !skipTableBlank(line) || !readTableNumber(line, state, 16) || !skipTableBlank(line)
        || !readTableNumber(line, workClass, 10) || !line.empty())
        return false;
    section = nullptr;
    for (const GrundyTableSection& candidate : sections)
        if (candidate.frame == frame)
            section = &candidate;
    return section && key != 0 && key <= GrundyTable::keyMask && section->holds(key) && isState(state)
        && workClass < GrundyTable::workClasses;
}

// Sizes each table for the lines of its frame, so that the load does not grow them entry by entry.
void reserveForEntries(const QString& fileName, const std::vector<GrundyTableSection>& sections)
{
    std::vector<std::size_t> counts(sections.size(), 0);
    std::string notice;
    readTableFile(fileName, grundyTableHeader, entryName, notice, [&](std::string_view line) {
        int frame = 0;
        if (readTableNumber(line, frame, 10))
            for (std::size_t at = 0; at < sections.size(); ++at)
                counts[at] += sections[at].frame == frame;
        return true;
    });
    for (std::size_t at = 0; at < sections.size(); ++at)
        sections[at].table->reserve(counts[at]);
}

} // namespace

std::string writeGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections)
{
    TableFileWriter file(fileName, grundyTableHeader);
    for (const GrundyTableSection& section : sections) {
        section.table->forEachEntry([&](std::uint64_t key, int state, unsigned workClass) {
            file.appendNumber(section.frame, 10);
            file.appendBlank();
            file.appendNumber(key, 16);
            file.appendBlank();
            file.appendNumber(state, 16);
            file.appendBlank();
            file.appendNumber(workClass, 10);
            file.endEntry();
        });
    }
    return file.finish();
}

std::string loadGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections,
                                std::string& notice)
{
    reserveForEntries(fileName, sections);
    return readTableFile(fileName, grundyTableHeader, entryName, notice, [&](std::string_view line) {
        const GrundyTableSection* section = nullptr;
        std::uint64_t key = 0;
        int state = 0;
        unsigned workClass = 0;
        if (!parseEntry(line, sections, section, key, state, workClass))
            return false;
        section->table->restore(key, state, workClass);
        return true;
    });
}
