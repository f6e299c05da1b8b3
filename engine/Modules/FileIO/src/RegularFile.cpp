#include "Tarvik/FileIO/RegularFile.h"

#include "SizeRefusals.h"

#include "platform/system/Debug.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tarvik {
namespace FileIO {

namespace {

// Written straight to the debugger output: the path is the operating
// system's UTF-8 already, and tools read files before any log stream exists.
void refuse(const std::string& path, const char* why)
{
    std::string line = std::string("FileIO : ") + why + ", not read ( " + path + " )\n";
    platform::debugOutput(line.c_str());
}

// Why the status is not that of a file to read, or null.
const char* refusal(const struct stat& status, std::int64_t largest)
{
    if (S_ISDIR(status.st_mode)) {
        return "a folder, not a file";
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (status.st_size < 0 || static_cast<std::int64_t>(status.st_size) > largest) {
        return "larger than its reader takes";
    }
    return nullptr;
}

bool absent(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

FileKind fileKind(const std::string& path, std::int64_t largest)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return path.empty() || absent(errno) ? FileKind::Missing : FileKind::Refused;
    }
    // A file the program may not read would fail at its open, as a
    // missing one does.
    if (refusal(status, largest) || ::access(path.c_str(), R_OK) != 0) {
        return FileKind::Refused;
    }
    return FileKind::Regular;
}

int openRegularFile(const std::string& path, std::int64_t largest, std::int64_t* size)
{
    if (path.empty()) {
        return -1;
    }
    // Opening a device may act at once (a tape rewinds, a watchdog arms), so
    // the path is looked at before it is opened, and only a regular file is.
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) {
        if (!absent(errno)) {
            refuse(path, std::strerror(errno));
        }
        return -1;
    }
    if (const char* why = refusal(named, largest)) {
        refuse(path, why);
        if (S_ISREG(named.st_mode)) {
            noteSizeRefusal(path.c_str(), nullptr, largest);
        }
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refuse(path, absent(errno) ? "gone since it was looked at" : std::strerror(errno));
        return -1;
    }
    // What is read is what the descriptor holds: a path swapped for another
    // file between the look and the open is refused.
    struct stat status;
    const char* why = ::fstat(fd, &status) != 0 ? "its status cannot be read" : refusal(status, largest);
    if (!why && (status.st_dev != named.st_dev || status.st_ino != named.st_ino)) {
        why = "replaced since it was looked at";
    }
    if (why) {
        ::close(fd);
        refuse(path, why);
        return -1;
    }
    // Reads of a regular file never wait anyway; the stream above sees the
    // descriptor as an ordinary one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) {
        *size = static_cast<std::int64_t>(status.st_size);
    }
    return fd;
}

bool readRegularFile(const std::string& path, std::int64_t largest, std::string* bytes)
{
    bytes->clear();
    std::int64_t size = 0;
    int fd = openRegularFile(path, largest, &size);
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
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file that grew since is read as it was measured; one that shrank
    // cannot be read whole.
    ::close(fd);
    if (done != bytes->size()) {
        refuse(path, "cannot be read whole");
        bytes->clear();
        return false;
    }
    return true;
}

} // namespace FileIO
} // namespace Tarvik
