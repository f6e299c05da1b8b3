#include "picture/container/DocumentPath.h"

#include "foundation/text/String.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cstdint>
#include <cstring>

namespace Picture {

namespace {

constexpr int32_t kPathCapacity = 256;

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

void normaliseDocumentPath(String& out, const char* path)
{
    // Built in place: each kept segment is appended after a '/', and a ".."
    // cuts the text back to where the segment before it began.
    char text[kPathCapacity];
    int32_t length = 0;
    // Where each kept segment begins (its '/' included, but for a relative
    // path's first segment), and how many of them are ".." that could not
    // go back further.
    int32_t starts[kPathCapacity];
    int32_t kept = 0;
    int32_t upward = 0;
    const int32_t n = path ? static_cast<int32_t>(std::strlen(path)) : 0;
    const bool absolute = n > 0 && isSeparator(path[0]);
    if (absolute) {
        text[length++] = '/';
    }
    int32_t i = 0;
    while (i < n) {
        while (i < n && isSeparator(path[i])) {
            ++i;
        }
        const int32_t begin = i;
        while (i < n && !isSeparator(path[i])) {
            i += Tarvik::isLeadByte(path[i]) && i + 1 < n ? 2 : 1;
        }
        const int32_t size = i - begin;
        if (size == 0 || (size == 1 && path[begin] == '.')) {
            // Nothing between two separators, or this very folder.
            continue;
        }
        const bool up = size == 2 && path[begin] == '.' && path[begin + 1] == '.';
        if (up && kept > upward) {
            length = starts[--kept];
            continue;
        }
        if (up && absolute) {
            // Above the root there is nothing to go back to.
            continue;
        }
        const int32_t separator = length > 0 && text[length - 1] != '/' ? 1 : 0;
        if (length + separator + size >= kPathCapacity) {
            break;
        }
        starts[kept++] = length;
        if (up) {
            ++upward;
        }
        if (separator) {
            text[length++] = '/';
        }
        std::memcpy(text + length, path + begin, static_cast<size_t>(size));
        length += size;
    }
    text[length] = '\0';
    out.reset(kPathCapacity);
    out.append(text);
}

} // namespace Picture
