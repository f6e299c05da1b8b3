/*
 * Opens and reads regular files up to a size limit, refusing folders, devices and pipes. The path
 * is examined before the open and the descriptor after it, by the same test, and both must be the
 * same file. Failures leave a reason in why, which stays empty for an empty path or a file absent
 * at the first look.
 */
#include "platform/system/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

const char kRefusedFolder[] = "a folder, not a file";
const char kRefusedSize[] = "larger than its reader takes";

const char* refusalOf(const struct stat& status, std::int64_t largest)
{
    if (S_ISDIR(status.st_mode)) {
        return kRefusedFolder;
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (status.st_size < 0 || static_cast<std::int64_t>(status.st_size) > largest) {
        return kRefusedSize;
    }
    return nullptr;
}

namespace {

bool absent(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

// The caller owns the returned descriptor and must close it; -1 means failure. size may be null,
// and is written only on success.
int openRegularFile(const std::string& path, std::int64_t largest, std::int64_t* size, std::string* why)
{
    why->clear();
    if (path.empty()) {
        return -1;
    }
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) {
        if (!absent(errno)) {
            *why = std::strerror(errno);
        }
        return -1;
    }
    // Looking first keeps a device or pipe found under the name from being opened at all, since
    // opening one can have effects of its own.
    if (const char* refused = refusalOf(named, largest)) {
        *why = refused;
        return -1;
    }
    // Without O_NONBLOCK, a pipe put in place after the look would hold the open until a writer
    // came; O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = absent(errno) ? "gone since it was looked at" : std::strerror(errno);
        return -1;
    }
    // A path swapped for another file between the look and the open is
    // refused.
    struct stat status;
    const char* refused = ::fstat(fd, &status) != 0 ? "its status cannot be read" : refusalOf(status, largest);
    if (!refused && (status.st_dev != named.st_dev || status.st_ino != named.st_ino)) {
        refused = "replaced since it was looked at";
    }
    if (refused) {
        ::close(fd);
        *why = refused;
        return -1;
    }
    // Reads of a regular file never wait anyway; a stream above sees the
    // descriptor as an ordinary one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) {
        *size = static_cast<std::int64_t>(status.st_size);
    }
    return fd;
}

bool readRegularFile(const std::string& path, std::int64_t largest, std::string* bytes, std::string* why)
{
    bytes->clear();
    std::int64_t size = 0;
    int fd = openRegularFile(path, largest, &size, why);
    if (fd < 0) {
        return false;
    }
    bytes->resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes->size()) {
        ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file and a real error both leave done short of the size, which the check after
        // the close turns into a failure.
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file that grew since is read as it was measured; one that shrank
    // cannot be read whole.
    ::close(fd);
    if (done != bytes->size()) {
        *why = "cannot be read whole";
        bytes->clear();
        return false;
    }
    return true;
}

} // namespace platform
