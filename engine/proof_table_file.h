#ifndef VINX_ENGINE_PROOF_TABLE_FILE_H
#define VINX_ENGINE_PROOF_TABLE_FILE_H

#include <QString>

#include <string>

class ProofTable;

// The file of a proof table, so that a stopped depth-first proof-number search resumes
// with what it had learnt: the header line "[DF-PN:Proof_Table]", then one line per entry,
// its key in hexadecimal, its proof number, disproof number and work in decimal.
extern const char* const proofTableHeader;

// Writes every entry; the file replaces the former one only once complete. The answer
// is why it was not written, empty when it was.
std::string writeProofTableFile(const QString& fileName, const ProofTable& table);

// Adds the file's entries to the table, as stored at the first turn of the next run; the
// answer is an error text, empty on success. Entries read before a bad line stay in the table.
// A last line without line end is dropped, and notice is then incompleteLastLineMessage.
std::string loadProofTableFile(const QString& fileName, ProofTable& table, std::string& notice);

#endif
