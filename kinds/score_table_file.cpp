/*
 * Turns a score table into text lines and back: the writer walks the held entries, and the loader
 * checks each line in full before merging it into the table. Both sides must keep the same field
 * order and number bases.
 */
#include "kinds/score_table_file.h"

#include "kinds/score_table.h"

#include "bases/table_file.h"

const char* const scoreTableHeader = "[Score:Win_Table]";

namespace {

// A bound is a coin count of a position: at most the 250 coins of a contract.
bool readBound(std::string_view& text, unsigned char& bound)
{
    unsigned value = 0;
    // The limit is tested before the narrowing cast, as 300 would otherwise wrap to 44 and pass
    // for a real bound.
    if (!skipTableBlank(text) || !readTableNumber(text, value, 10) || value > 250)
        return false;
    bound = static_cast<unsigned char>(value);
    return true;
}

bool parseEntry(std::string_view line, ScoreTable::Entry& entry)
{
    // A zero check marks an empty slot in the table, so it is refused here. Bounds 3 and 5 with 9
    // coins pass; 6 and 5 do not.
    return readTableNumber(line, entry.check, 16) && entry.check != 0 && readBound(line, entry.minimum)
        && readBound(line, entry.maximum) && readBound(line, entry.coins) && line.empty()
        && entry.minimum <= entry.maximum && entry.maximum <= entry.coins;
}

} // namespace

std::string writeScoreTableFile(const QString& fileName, const ScoreTable& table)
{
    TableFileWriter file(fileName, scoreTableHeader);
    table.forEachEntry([&](const ScoreTable::Entry& entry) {
        file.appendKey(entry.check);
        file.appendBlank();
        file.appendNumber(static_cast<unsigned>(entry.minimum), 10);
        file.appendBlank();
        file.appendNumber(static_cast<unsigned>(entry.maximum), 10);
        file.appendBlank();
        file.appendNumber(static_cast<unsigned>(entry.coins), 10);
        file.endEntry();
    });
    return file.finish();
}

std::string loadScoreTableFile(const QString& fileName, ScoreTable& table, std::string& notice)
{
    return readTableFile(fileName, scoreTableHeader, "a win table", notice, [&](std::string_view line) {
        ScoreTable::Entry entry;
        if (!parseEntry(line, entry))
            return false;
        table.restore(entry);
        return true;
    });
}
