#include "Tarvik/FileIO/NativePath.h"

#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/Text.h"

namespace Tarvik {
namespace FileIO {

std::string nativePath(const char* path)
{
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
