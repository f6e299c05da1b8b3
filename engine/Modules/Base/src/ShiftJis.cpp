/*
 * Cuts and copies Shift-JIS text without splitting a two-byte character, and passes conversions to
 * and from UTF-8 to the platform layer.
 */
#include "Tarvik/Base/ShiftJis.h"

#include "platform/system/Text.h"

#include <cstring>

namespace Tarvik {

std::size_t characterBoundary(const char* text, std::size_t length, std::size_t limit)
{
    if (length <= limit) {
        return length;
    }
    // The walk begins at the start because a trail byte seen alone can look like a lead byte. With
    // limit 2, a single-byte character followed by a two-byte one gives 1.
    std::size_t i = 0;
    while (i < limit) {
        std::size_t width = isLeadByte(text[i]) ? 2 : 1;
        if (i + width > limit) {
            break;
        }
        i += width;
    }
    return i;
}

std::size_t copyText(char* destination, std::size_t capacity, const char* source)
{
    if (capacity == 0) {
        return 0;
    }
    std::size_t n = characterBoundary(source, std::strlen(source), capacity - 1);
    std::memcpy(destination, source, n);
    destination[n] = '\0';
    return n;
}

std::string cp932ToUtf8(std::string_view cp932)
{
    return platform::cp932ToUtf8(cp932);
}

std::string utf8ToCp932(std::string_view utf8)
{
    return platform::utf8ToCp932(utf8);
}

bool utf8ToCp932Whole(std::string_view utf8, std::string& out)
{
    return platform::utf8ToCp932Whole(utf8, out);
}

} // namespace Tarvik
