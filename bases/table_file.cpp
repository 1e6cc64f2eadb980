/*
 * Reads and writes line-based text tables whose first line must equal a given header. The reader
 * passes each later complete line to a callback, which decides whether it is an entry. The writer
 * gathers text in one string, hands it to the file at entry ends once a block is full, and leaves
 * the remainder and the commit to finish.
 */
#include "bases/table_file.h"

#include "bases/base_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t blockBytes = std::size_t { 1 } << 20;
const char* const otherDatabase = "This file is for a different database.";

} // namespace

bool skipTableBlank(std::string_view& text)
{
    if (text.empty() || text.front() != ' ')
        return false;
    text.remove_prefix(1);
    return true;
}

std::string readTableFile(const QString& fileName, const char* header, const char* entryName, std::string& notice,
                          const std::function<bool(std::string_view line)>& parseEntry)
{
    notice.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.toLocal8Bit().constData(), "rb"),
                                                               &std::fclose);
    if (!file)
        return "cannot open the file";
    char* buffer = nullptr;
    std::size_t capacity = 0;
    // getline may reallocate the buffer, so the guard keeps the pointer's address and frees what
    // it holds last, on every return path.
    const std::unique_ptr<char*, void (*)(char**)> freeBuffer(&buffer, [](char** held) { std::free(*held); });
    int lineNumber = 0;
    for (ssize_t length; (length = getline(&buffer, &capacity, file.get())) >= 0;) {
        std::string_view line(buffer, static_cast<std::size_t>(length));
        ++lineNumber;
        if (line.empty() || line.back() != '\n') {
            // A header without line end still reaches the header check; a later unfinished line is
            // dropped, as its last number may be cut short.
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
            if (line != header)
                return otherDatabase;
            continue;
        }
        if (!parseEntry(line))
            return "line " + std::to_string(lineNumber) + " is not an entry of " + entryName;
    }
    if (lineNumber == 0)
        return otherDatabase;
    return std::string();
}

TableFileWriter::TableFileWriter(const QString& fileName, const char* header)
    : file(fileName.toStdString())
{
    opened = file.open();
    block.reserve(blockBytes + 128);
    block = header;
    block += '\n';
}

void TableFileWriter::appendKey(std::uint64_t key)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(key));
    block.append(digits, static_cast<std::size_t>(length));
}

void TableFileWriter::endEntry()
{
    block += '\n';
    if (block.size() < blockBytes)
        return;
    // After one failed write the later blocks are skipped but still cleared, so memory stays
    // bounded and finish reports the failure.
    written = written && opened && file.write(block.data(), block.size());
    block.clear();
}

std::string TableFileWriter::finish()
{
    if (!opened || !written || !file.write(block.data(), block.size()) || !file.commit())
        return file.failure();
    return std::string();
}
