/*
 * Picks the largest accepted size for a file from the ending of its path, and passes size refusals
 * on to a single watcher shared by the whole process.
 */
#include "Tarvik/FileIO/FileSizes.h"

#include "SizeRefusals.h"

#include <atomic>
#include <cstring>

namespace Tarvik {
namespace FileIO {

namespace {

struct Kind {
    const char* ending;
    std::int64_t largest;
};

constexpr Kind kKinds[] = {
    {".txt", kLargestDocument}, {".fmf", kLargestFieldMap}, {".tga", kLargestTexture},
    {".dds", kLargestTexture},  {".wav", kLargestWave},     {".ogg", kLargestTrack},
};

// Only the path's letters are folded to lower case, so each ending in kKinds must be written in
// lower case: "A.TGA" matches ".tga".
bool endsWith(const char* path, std::size_t length, const char* ending)
{
    const std::size_t n = std::strlen(ending);
    if (length < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char c = path[length - n + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != ending[i]) {
            return false;
        }
    }
    return true;
}

std::atomic<SizeRefusalWatcher> gSizeRefusalWatcher{nullptr};

} // namespace

void watchSizeRefusals(SizeRefusalWatcher watcher)
{
    gSizeRefusalWatcher.store(watcher);
}

void noteSizeRefusal(const char* path, const char* archive, std::int64_t largest)
{
    // One load serves both the test and the call, so a watcher cleared meanwhile cannot turn into
    // a null call.
    if (const SizeRefusalWatcher watcher = gSizeRefusalWatcher.load()) {
        watcher(path, archive, largest);
    }
}

std::int64_t largestFileOf(const char* path)
{
    // A null path gets length 0, matches no ending and falls through to kLargestOther.
    const std::size_t length = path ? std::strlen(path) : 0;
    for (const Kind& kind : kKinds) {
        if (endsWith(path, length, kind.ending)) {
            return kind.largest;
        }
    }
    return kLargestOther;
}

} // namespace FileIO
} // namespace Tarvik
