#ifndef VINX_KINDS_GRUNDY_TABLE_FILE_H
#define VINX_KINDS_GRUNDY_TABLE_FILE_H

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class GrundyTable;

// The file of the bit-board search's tables, so that a stopped run resumes with what its
// search had learnt: the header line "[Grundy:Table]", then one line per entry, the frame's
// number of columns, the key in hexadecimal, the state in hexadecimal (exactFlag and the
// nimber, or the refuted values) and the work class.
extern const char* const grundyTableHeader;

// The table of one frame, and the keys that name a piece of it.
struct GrundyTableSection {
    int frame;
    GrundyTable* table;
    bool (*holds)(std::uint64_t key);
};

// Writes every entry of every section; the file replaces the former one only once complete.
// The answer is why it was not written, empty when it was.
std::string writeGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections);

// Adds the file's entries to the tables of their frames; the answer is an error text, empty on
// success. Entries read before a bad line stay in the tables. A last line without line end is
// dropped, and notice is then incompleteLastLineMessage.
std::string loadGrundyTableFile(const QString& fileName, const std::vector<GrundyTableSection>& sections,
                                std::string& notice);

#endif
