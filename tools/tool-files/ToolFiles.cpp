#include "ToolFiles.h"

#include "Tarvik/FileIO/RegularFile.h"

#include <cstdio>

namespace ToolFiles {

bool readFile(const char* path, std::string* bytes)
{
    return Tarvik::FileIO::readRegularFile(path, Tarvik::FileIO::kLargestFile, bytes);
}

bool writeFile(const std::string& path, const void* data, std::size_t size)
{
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        return false;
    }
    bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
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
