#include "bases/file_replacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a write to path reaches: the target of a symbolic link, else path.
std::string resolvedTarget(const std::string& path)
{
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string errnoText(int error) { return std::strerror(error); }

// A temporary name beside path that keeps within the limit on a name's length, which the
// target's own name may reach: the target's name, shortened as needed, and the suffix.
std::string temporaryBeside(const std::string& path, const std::string& suffix)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = NAME_MAX - suffix.size();
    return path.substr(0, nameStart + std::min(room, path.size() - nameStart)) + suffix;
}

}

FileReplacement::FileReplacement(const std::string& fileName) : target(resolvedTarget(fileName)) {}

FileReplacement::~FileReplacement()
{
    abandon();
}

std::string FileReplacement::targetFault(const std::string& fileName)
{
    if (fileName.empty())
        return "no file name";
    struct stat status {};
    if (lstat(fileName.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode) && stat(fileName.c_str(), &status) != 0)
            return fileName + " is a link to no file";
        if (!S_ISREG(status.st_mode))
            return fileName + " is not a regular file";
    } else if (errno != ENOENT) {
        return fileName + ": " + errnoText(errno);
    }
    const std::string folder = folderOf(resolvedTarget(fileName));
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "the folder " + folder + " does not exist";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder + " is not writable";
    return {};
}

bool FileReplacement::open()
{
    const std::string fault = targetFault(target);
    if (!fault.empty())
        return fail(fault);
    // A name of its own per attempt, beside the target so that the rename stays on one disk.
    static std::atomic<unsigned> counter {0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryBeside(target, ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            break;
        if (errno != EEXIST) {
            temporary.clear();
            return failWithErrno("cannot create a file beside it");
        }
    }
    if (descriptor < 0) {
        temporary.clear();
        return fail("cannot create a file beside it");
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat former {};
    if (stat(target.c_str(), &former) == 0)
        fchmod(descriptor, former.st_mode & 07777);
    return true;
}

bool FileReplacement::write(const char* data, std::size_t size)
{
    if (descriptor < 0)
        return false;
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failWithErrno("write");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FileReplacement::commit()
{
    if (descriptor < 0)
        return false;
    // Some file systems report a full disk only when the data reach it.
    if (fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        return failWithErrno("flush");
    const int closing = descriptor;
    descriptor = -1;
    if (close(closing) != 0)
        return failWithErrno("close");
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return failWithErrno("rename");
    temporary.clear();
    return true;
}

bool FileReplacement::fail(const std::string& what)
{
    if (reason.empty())
        reason = what;
    abandon();
    return false;
}

bool FileReplacement::failWithErrno(const char* step)
{
    return fail(errnoText(errno) + " (" + step + " " + target + ")");
}

void FileReplacement::abandon()
{
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
}
