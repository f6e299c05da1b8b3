/*
 * Reads whole input under a size limit and writes output through a temporary file. Both ways of
 * reading empty the caller's buffer first and word an excess through refuseSize and oversize, so a
 * file and standard input are refused alike. readSource only fixes the limit, and the vector form
 * of writeFile only unpacks its argument.
 */
#include "ToolFiles.h"

#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"
#include "Tarvik/FileIO/RegularFile.h"

#include <cstdio>
#include <sys/stat.h>

namespace ToolFiles {

namespace {

void refuseSize(const char* tool, const char* path, std::int64_t largest)
{
    std::fprintf(stderr, "%s: %s\n", tool, oversize(path, nullptr, largest).c_str());
}

} // namespace

std::string oversize(const char* path, const char* archive, std::int64_t largest)
{
    const std::string file = archive ? Tarvik::cp932ToUtf8(path) + " in " + archive : std::string(path);
    return file + " is larger than the " + std::to_string(largest) + " bytes the game reads of its kind";
}

bool readGameFile(const char* tool, const char* path, std::int64_t largest, std::string* bytes)
{
    bytes->clear();
    // Looked at first, so that the refusal names the limit; the open checks
    // the file again, as ever.
    struct stat status;
    // A file of exactly largest bytes passes. Anything that is not a regular file is left for the
    // read below to judge.
    if (::stat(path, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::int64_t>(status.st_size) > largest) {
        refuseSize(tool, path, largest);
        return false;
    }
    if (Tarvik::FileIO::readRegularFile(path, largest, bytes)) {
        return true;
    }
    // The file layer names what it refuses; a missing file it leaves to us.
    if (Tarvik::FileIO::fileKind(path, Tarvik::FileIO::kAnySize) == Tarvik::FileIO::FileKind::Missing) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, path);
    }
    return false;
}

bool readSource(const char* tool, const char* path, std::string* bytes)
{
    return readGameFile(tool, path, Tarvik::FileIO::kLargestDocument, bytes);
}

bool readGameInput(const char* tool, std::int64_t largest, std::string* bytes)
{
    bytes->clear();
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), stdin)) > 0) {
        // Tested before the append, so bytes never grows past the limit: with 100000, a chunk of
        // 65536 fits, and 34465 more would make 100001 and is refused.
        if (static_cast<std::int64_t>(bytes->size() + n) > largest) {
            refuseSize(tool, "standard input", largest);
            bytes->clear();
            return false;
        }
        bytes->append(chunk, n);
    }
    // fread returns 0 both at the end of input and on an error; ferror tells them apart.
    return std::ferror(stdin) == 0;
}

bool writeFile(const std::string& path, const void* data, std::size_t size)
{
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        return false;
    }
    // An empty vector may hand over a null pointer, so size 0 skips fwrite and yields an empty
    // file.
    bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    // fclose stands first so that it runs even after a failed write. It also flushes the last
    // buffered bytes, so a full disk may show only here.
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return writeFile(path, bytes.data(), bytes.size());
}

} // namespace ToolFiles
