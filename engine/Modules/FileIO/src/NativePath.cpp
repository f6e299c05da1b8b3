#include "Tarvik/FileIO/NativePath.h"

#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/Debug.h"
#include "platform/system/Text.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Tarvik {
namespace FileIO {

namespace {

// The bytes the system receives: '\' outside two-byte characters becomes
// '/', and the whole converts to UTF-8, where a byte that is no character (a
// lead byte without its trail) becomes '?'.
std::string converted(const char* path)
{
    std::string separated(path ? path : "");
    for (std::size_t i = 0; i < separated.size(); ++i) {
        if (isLeadByte(separated[i]) && i + 1 < separated.size()) {
            ++i;
        } else if (separated[i] == '\\') {
            separated[i] = '/';
        }
    }
    return platform::cp932ToUtf8(separated);
}

// Judged on the converted name, as the system will read it: a lead byte that
// hid a '/' from the scan above is a '?' there, and the '/' a separator.
bool leavesFolder(const std::string& native)
{
    if (!native.empty() && native[0] == '/') {
        return true;
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= native.size(); ++i) {
        if (i == native.size() || native[i] == '/') {
            if (native.compare(begin, i - begin, "..") == 0) {
                return true;
            }
            begin = i + 1;
        }
    }
    return false;
}

} // namespace

bool leavesGameFolder(const char* path)
{
    return leavesFolder(converted(path));
}

std::string nativePath(const char* path)
{
    std::string native = converted(path);
    if (leavesFolder(native)) {
        std::string line = "FileIO : path leaves the game's folder, not used ( " + platform::cp932ToUtf8(path) + " )\n";
        platform::debugOutput(line.c_str());
        return std::string();
    }
    return native;
}

std::string programPath(const char* path)
{
    return converted(path);
}

bool makeFolder(const char* path)
{
    const std::string native = nativePath(path);
    if (native.empty()) {
        return false;
    }
    if (::mkdir(native.c_str(), 0755) == 0) {
        return true;
    }
    struct stat status;
    return errno == EEXIST && ::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace FileIO
} // namespace Tarvik
