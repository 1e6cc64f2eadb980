#ifndef VINX_BASES_FILE_REPLACEMENT_H
#define VINX_BASES_FILE_REPLACEMENT_H

#include <cstddef>
#include <string>

// Replaces a file by a new content without ever leaving it half written: the content
// goes to a temporary file beside the target (its name, cut to leave room for a suffix
// within the limit on a name's length, and ".part-PID-N"), which is renamed over the target only
// once every write, the flush to the disk and the close have succeeded. On any error,
// and when it is destroyed before commit, the temporary file is removed and the former
// file stays as it was. A symbolic link to a regular file is followed: its target is
// replaced and the link kept.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& fileName);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file; false, with the reason, when the target cannot be replaced.
    bool open();
    // Writes all of the bytes; after a first failure it writes nothing more.
    bool write(const char* data, std::size_t size);
    // Flushes, closes and renames the temporary file over the target.
    bool commit();

    // Why the replacement failed; empty while it has not.
    const std::string& failure() const { return reason; }

    // Why a file of that name could not be replaced, empty when it can: its folder
    // must exist and be writable, and an existing target must be a regular file.
    static std::string targetFault(const std::string& fileName);

private:
    std::string target;
    std::string temporary;
    int descriptor = -1;
    std::string reason;

    bool fail(const std::string& what);
    bool failWithErrno(const char* step);
    void abandon();
};

#endif
