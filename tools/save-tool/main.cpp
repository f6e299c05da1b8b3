// save-tool encode IN OUT   packs IN as a save file is packed
// save-tool decode IN OUT   unpacks the save file IN (its text keeps the
//                           terminating NUL the game stores)
// Paths are the file system's own. OUT is replaced only once whole.
#include "foundation/files/NpFile.h"

#include "Tarvik/FileIO/RegularFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: save-tool encode|decode IN OUT\n");
    return 2;
}

bool readWhole(const char* path, std::string* bytes)
{
    return Tarvik::FileIO::readRegularFile(path, Tarvik::FileIO::kLargestFile, bytes);
}

bool writeWhole(const char* path, const char* data, size_t size)
{
    const std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        return usage();
    }
    const bool encode = std::strcmp(argv[1], "encode") == 0;
    if (!encode && std::strcmp(argv[1], "decode") != 0) {
        return usage();
    }
    const char* inPath = argv[2];
    const char* outPath = argv[3];
    std::string in;
    if (!readWhole(inPath, &in)) {
        std::fprintf(stderr, "save-tool: cannot read %s\n", inPath);
        return 1;
    }
    if (in.size() > static_cast<size_t>(INT32_MAX)) {
        std::fprintf(stderr, "save-tool: %s is too large\n", inPath);
        return 1;
    }
    const int32_t inSize = static_cast<int32_t>(in.size());

    bool written;
    if (encode) {
        if (inSize > NpFile::kMaxPayloadSize) {
            std::fprintf(stderr, "save-tool: %s holds %d bytes; a packed file holds at most %d\n", inPath,
                         static_cast<int>(inSize), static_cast<int>(NpFile::kMaxPayloadSize));
            return 1;
        }
        Tarvik::Array<char> packed;
        const int32_t size = NpFile::encode(&packed, in.data(), inSize);
        written = writeWhole(outPath, packed.data(), static_cast<size_t>(size));
    } else {
        std::vector<char> payload(NpFile::kMaxPayloadSize);
        const int32_t size = NpFile::decode(payload.data(), NpFile::kMaxPayloadSize, in.data(), inSize);
        if (size == 0) {
            std::fprintf(stderr, "save-tool: %s is not a valid packed file (or holds nothing)\n", inPath);
            return 1;
        }
        written = writeWhole(outPath, payload.data(), static_cast<size_t>(size));
    }
    if (!written) {
        std::fprintf(stderr, "save-tool: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
