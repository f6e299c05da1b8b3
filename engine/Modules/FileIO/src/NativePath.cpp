#include "Tarvik/FileIO/NativePath.h"

#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/Debug.h"
#include "platform/system/Text.h"

#include <cstring>

namespace Tarvik {
namespace FileIO {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

bool leavesGameFolder(const char* path)
{
    const std::size_t n = path ? std::strlen(path) : 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && isLeadByte(path[i]) && i + 1 < n) {
            ++i;
            continue;
        }
        if (i == n || isSeparator(path[i])) {
            if (i - begin == 2 && path[begin] == '.' && path[begin + 1] == '.') {
                return true;
            }
            begin = i + 1;
        }
    }
    return false;
}

std::string nativePath(const char* path)
{
    if (leavesGameFolder(path)) {
        std::string line = "FileIO : path leaves the game's folder, not used ( " + platform::cp932ToUtf8(path) + " )\n";
        platform::debugOutput(line.c_str());
        return std::string();
    }
    std::string separated(path);
    for (std::size_t i = 0; i < separated.size(); ++i) {
        if (isLeadByte(separated[i]) && i + 1 < separated.size()) {
            ++i;
        } else if (separated[i] == '\\') {
            separated[i] = '/';
        }
    }
    return platform::cp932ToUtf8(separated);
}

} // namespace FileIO
} // namespace Tarvik
