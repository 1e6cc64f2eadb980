#ifndef VINX_KINDS_SCORE_TABLE_FILE_H
#define VINX_KINDS_SCORE_TABLE_FILE_H

#include <QString>

#include <string>

class ScoreTable;

// The file of the Score kind's win table, so that a stopped score search resumes with the
// win bounds it had found: the header line "[Score:Win_Table]", then one line per entry,
// its check in hexadecimal, its minimum, maximum and coins in decimal. An entry is placed
// by its check, so the file loads into a table of any size.
extern const char* const scoreTableHeader;

// Writes every entry; the file replaces the former one only once complete. The answer is
// why it was not written, empty when it was.
std::string writeScoreTableFile(const QString& fileName, const ScoreTable& table);

// Adds the file's entries to the table; the answer is an error text, empty on success.
// Entries read before a bad line stay in the table. A last line without line end is
// dropped, and notice is then incompleteLastLineMessage.
std::string loadScoreTableFile(const QString& fileName, ScoreTable& table, std::string& notice);

#endif
