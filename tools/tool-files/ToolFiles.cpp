#include "ToolFiles.h"

#include "Tarvik/FileIO/RegularFile.h"

#include <cstdio>

namespace ToolFiles {

bool readFile(const char* path, std::string* bytes)
{
    return Tarvik::FileIO::readRegularFile(path, Tarvik::FileIO::kLargestFile, bytes);
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ToolFiles
