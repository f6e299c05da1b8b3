#include "Tarvik/FileIO/RegularFile.h"

#include "SizeRefusals.h"

#include "platform/system/Debug.h"
#include "platform/system/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {
namespace FileIO {

namespace {

// Written straight to the debugger output: the path is the operating
// system's UTF-8 already, and tools read files before any log stream exists.
void refuse(const std::string& path, const std::string& why, std::int64_t largest)
{
    if (why.empty()) {
        return;
    }
    std::string line = "FileIO : " + why + ", not read ( " + path + " )\n";
    platform::debugOutput(line.c_str());
    if (why == platform::kRefusedSize) {
        noteSizeRefusal(path.c_str(), nullptr, largest);
    }
}

} // namespace

FileKind fileKind(const std::string& path, std::int64_t largest)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return path.empty() || errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Refused;
    }
    // A file the program may not read would fail at its open, as a
    // missing one does.
    if (platform::refusalOf(status, largest) || ::access(path.c_str(), R_OK) != 0) {
        return FileKind::Refused;
    }
    return FileKind::Regular;
}

int openRegularFile(const std::string& path, std::int64_t largest, std::int64_t* size)
{
    std::string why;
    int fd = platform::openRegularFile(path, largest, size, &why);
    if (fd < 0) {
        refuse(path, why, largest);
    }
    return fd;
}

bool readRegularFile(const std::string& path, std::int64_t largest, std::string* bytes)
{
    std::string why;
    const bool read = platform::readRegularFile(path, largest, bytes, &why);
    if (!read) {
        refuse(path, why, largest);
    }
    return read;
}

} // namespace FileIO
} // namespace Tarvik
