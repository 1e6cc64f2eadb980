#ifndef VINX_KINDS_GRUNDY_TABLE_FILE_H
#define VINX_KINDS_GRUNDY_TABLE_FILE_H

#include "kinds/grundy_table.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The file of the bit-board search's tables, so that a stopped run resumes with what its
// search had learnt: the header line "[Grundy:Table]", then one line per entry, the frame's
// number of columns, the key in hexadecimal (up to 30 digits for a frame on two words), the
// state in hexadecimal (exactFlag and the nimber, or the refuted values) and the work class.
extern const char* const grundyTableHeader;

// The table of one frame, and the keys that name a piece of it.
template <typename Word>
struct GrundyTableSectionOf {
    int frame;
    GrundyTableOf<Word>* table;
    bool (*holds)(Word key);
};
using GrundyTableSection = GrundyTableSectionOf<std::uint64_t>;
using WideGrundyTableSection = GrundyTableSectionOf<WideWord>;

// The tables of the frames on one word and on two; no two sections share a frame number.
struct GrundyTableSections {
    std::vector<GrundyTableSection> narrow;
    std::vector<WideGrundyTableSection> wide;
};

// Writes every entry of every section; the file replaces the former one only once complete.
// The answer is why it was not written, empty when it was.
std::string writeGrundyTableFile(const QString& fileName, const GrundyTableSections& sections);

// Adds the file's entries to the tables of their frames; the answer is an error text, empty on
// success. Entries read before a bad line stay in the tables. A last line without line end is
// dropped, and notice is then incompleteLastLineMessage.
std::string loadGrundyTableFile(const QString& fileName, const GrundyTableSections& sections, std::string& notice);

#endif
