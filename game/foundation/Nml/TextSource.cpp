#include "foundation/Nml/TextSource.h"

#include "platform/system/Text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Nml {

namespace {

TextSource gTextSource = nullptr;

} // namespace

void setTextSource(TextSource source)
{
    gTextSource = source;
}

bool readText(const char* path, String& text)
{
    if (!path) {
        return false;
    }
    return (gTextSource ? gTextSource : readPlainFile)(path, text);
}

bool readPlainFile(const char* path, String& text)
{
    const std::string name = platform::cp932ToUtf8(path);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::vector<char> bytes;
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // A String holds less than 2 GiB.
    const bool failed = std::ferror(file) != 0 || bytes.size() >= size_t(INT32_MAX);
    std::fclose(file);
    if (failed) {
        return false;
    }
    text.assign(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

} // namespace Nml
