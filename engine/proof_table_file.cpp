/*
 * Saves a proof table as lines of text and reads it back; writer and parser must keep the same
 * field order and number bases, or saved files no longer load.
 */
#include "engine/proof_table_file.h"

#include "engine/proof_table.h"

#include "bases/table_file.h"

const char* const proofTableHeader = "[DF-PN:Proof_Table]";

namespace {

// Each read takes its field off the front of line, so the closing empty test rejects trailing
// text.
bool parseEntry(std::string_view line, ProofTable::Entry& entry)
{
    return readTableNumber(line, entry.key, 16) && entry.key != 0 && skipTableBlank(line)
        && readTableNumber(line, entry.pn, 10) && skipTableBlank(line) && readTableNumber(line, entry.dn, 10)
        && skipTableBlank(line) && readTableNumber(line, entry.work, 10) && line.empty();
}

} // namespace

std::string writeProofTableFile(const QString& fileName, const ProofTable& table)
{
    TableFileWriter file(fileName, proofTableHeader);
    for (const ProofTable::Entry& entry : table.allEntries()) {
        // Key 0 means an unfilled slot; parseEntry would refuse its line.
        if (entry.key == 0)
            continue;
        file.appendKey(entry.key);
        file.appendBlank();
        file.appendNumber(entry.pn, 10);
        file.appendBlank();
        file.appendNumber(entry.dn, 10);
        file.appendBlank();
        file.appendNumber(entry.work, 10);
        file.endEntry();
    }
    return file.finish();
}

std::string loadProofTableFile(const QString& fileName, ProofTable& table, std::string& notice)
{
    return readTableFile(fileName, proofTableHeader, "a proof table", notice, [&](std::string_view line) {
        // The turn is not in the file, so it keeps its default 0.
        ProofTable::Entry entry;
        if (!parseEntry(line, entry))
            return false;
        table.restore(entry);
        return true;
    });
}
