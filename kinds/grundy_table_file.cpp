/*
 * Turns the entries of the search tables into text lines and back. Writing walks the narrow
 * sections, then the wide ones, and starts each line with the frame's number, which alone tells
 * the loader which table the line belongs to. Loading reads the file twice: a first pass counts
 * the lines of each frame to size the tables, a second parses and checks each line before it
 * restores the entry. Narrow and wide keys share the templates here and differ just in the readKey
 * and appendKey overloads.
 */
#include "kinds/grundy_table_file.h"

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
    // The low seven bits are free here because a nimber from 31 up comes out of the table whole:
    // 40 is written as a8, which has bits above the five of the payload.
    if (state & GrundyTable::exactFlag)
        return true;
    // Five refutable values give 1 to 31: 5 refutes the values 0 and 2, while 0 would state
    // nothing.
    return state != 0 && state < (1 << GrundyTable::refutableValues);
}

// A key of one word as the number it is.
bool readKey(std::string_view& line, std::uint64_t& key) { return readTableNumber(line, key, 16); }

// A key of two words: its high word's digits, if any, then the low word's sixteen.
bool readKey(std::string_view& line, WideWord& key)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] != ' ')
        ++digits;
    if (digits == 0 || digits > 32)
        return false;
    // The last sixteen digits are the low word and what precedes them the high one: 18 digits
    // split into 2 and 16, and up to 16 digits leave the high word 0.
    const std::size_t lowDigits = digits < 16 ? digits : 16;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::string_view highText = line.substr(0, digits - lowDigits);
    std::string_view lowText = line.substr(digits - lowDigits, lowDigits);
    // Text left over after a number means a character that is no hexadecimal digit, so both halves
    // must be used up.
    if ((!highText.empty() && (!readTableNumber(highText, high, 16) || !highText.empty()))
        || !readTableNumber(lowText, low, 16) || !lowText.empty())
        return false;
    key = BitWord<WideWord>::of(high, low);
    line.remove_prefix(digits);
    return true;
}

void appendKey(TableFileWriter& file, std::uint64_t key) { file.appendNumber(key, 16); }

void appendKey(TableFileWriter& file, WideWord key)
{
    const std::uint64_t high = BitWord<WideWord>::high(key);
    if (high == 0) {
        file.appendNumber(BitWord<WideWord>::low(key), 16);
        return;
    }
    // The low word must keep its leading zeros after a high word, since the reader splits by
    // counting from the end: high 1 and low 2 written as 12 would be read back as low 0x12.
    file.appendNumber(high, 16);
    file.appendKey(BitWord<WideWord>::low(key));
}

template <typename Word>
const GrundyTableSectionOf<Word>* sectionOfFrame(const std::vector<GrundyTableSectionOf<Word>>& sections, int frame)
{
    for (const GrundyTableSectionOf<Word>& section : sections)
        if (section.frame == frame)
            return &section;
    return nullptr;
}

// Stores the entry, key and the rest of the line, in the section's table; false when it is
// not an entry of the section.
template <typename Word>
bool restoreEntry(std::string_view line, const GrundyTableSectionOf<Word>& section)
{
    Word key = 0;
    int state = 0;
    unsigned workClass = 0;
    if (!readKey(line, key) || !skipTableBlank(line) || !readTableNumber(line, state, 16) || !skipTableBlank(line)
        || !readTableNumber(line, workClass, 10) || !line.empty())
        return false;
    // Key 0 would match an empty slot, and a key above the mask would spill into the state byte.
    // The work class is checked here because restore masks it silently.
    if (key == 0 || key > GrundyTableOf<Word>::keyMask || !section.holds(key) || !isState(state)
        || workClass >= GrundyTable::workClasses)
        return false;
    // A key already in the table takes the state of this line and keeps the larger work class.
    section.table->restore(key, state, workClass);
    return true;
}

bool restoreLine(std::string_view line, const GrundyTableSections& sections)
{
    int frame = 0;
    if (!readTableNumber(line, frame, 10) || !skipTableBlank(line))
        return false;
    if (const GrundyTableSection* section = sectionOfFrame(sections.narrow, frame))
        return restoreEntry(line, *section);
    if (const WideGrundyTableSection* section = sectionOfFrame(sections.wide, frame))
        return restoreEntry(line, *section);
    return false;
}

template <typename Word>
void reserveSections(const std::vector<GrundyTableSectionOf<Word>>& sections, const std::vector<std::size_t>& counts,
                     std::size_t first)
{
    // One list of counts serves both widths, narrow first: with two narrow sections, the first
    // wide count is counts[2].
    for (std::size_t at = 0; at < sections.size(); ++at)
        sections[at].table->reserve(counts[first + at]);
}

// Sizes each table for the lines of its frame, so that the load does not grow them entry by entry.
void reserveForEntries(const QString& fileName, const GrundyTableSections& sections)
{
    std::vector<int> frames;
    for (const GrundyTableSection& section : sections.narrow)
        frames.push_back(section.frame);
    for (const WideGrundyTableSection& section : sections.wide)
        frames.push_back(section.frame);
    std::vector<std::size_t> counts(frames.size(), 0);
    std::string notice;
    readTableFile(fileName, grundyTableHeader, entryName, notice, [&](std::string_view line) {
        int frame = 0;
        if (readTableNumber(line, frame, 10))
            for (std::size_t at = 0; at < frames.size(); ++at)
                counts[at] += frames[at] == frame;
        // A bad line does not stop the count; the second pass judges it, so this pass's answer and
        // notice are dropped.
        return true;
    });
    reserveSections(sections.narrow, counts, 0);
    reserveSections(sections.wide, counts, sections.narrow.size());
}

template <typename Word>
void writeSections(TableFileWriter& file, const std::vector<GrundyTableSectionOf<Word>>& sections)
{
    for (const GrundyTableSectionOf<Word>& section : sections) {
        section.table->forEachEntry([&](Word key, int state, unsigned workClass) {
            file.appendNumber(section.frame, 10);
            file.appendBlank();
            appendKey(file, key);
            file.appendBlank();
            file.appendNumber(state, 16);
            file.appendBlank();
            file.appendNumber(workClass, 10);
            file.endEntry();
        });
    }
}

} // namespace

std::string writeGrundyTableFile(const QString& fileName, const GrundyTableSections& sections)
{
    TableFileWriter file(fileName, grundyTableHeader);
    writeSections(file, sections.narrow);
    writeSections(file, sections.wide);
    return file.finish();
}

std::string loadGrundyTableFile(const QString& fileName, const GrundyTableSections& sections, std::string& notice)
{
    // Must come before the entries are restored. A table at its limit still takes further lines by
    // replacing cheap entries, so a large file may not survive whole.
    reserveForEntries(fileName, sections);
    return readTableFile(fileName, grundyTableHeader, entryName, notice,
                         [&](std::string_view line) { return restoreLine(line, sections); });
}
