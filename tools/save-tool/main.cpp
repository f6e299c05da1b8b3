// save-tool encode IN OUT   packs IN as a save file is packed
// save-tool decode IN OUT   unpacks the save file IN (its text keeps the
//                           terminating NUL the game stores)
// Paths are the file system's own. OUT is replaced only once whole.
#include "foundation/files/NpFile.h"

#include "ToolCommand.h"
#include "ToolFiles.h"

#include "Tarvik/FileIO/FileSizes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: save-tool encode|decode IN OUT\n"
    "Packs IN as the game packs its saves (encode), or unpacks the save IN to the\n"
    "document text it holds (decode); OUT is replaced only once whole.\n"
    "exit: 0 written; 1 IN refused or damaged, or OUT not written (named on\n"
    "standard error); 2 usage; 3 fatal end\n";


} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 4) {
        return ToolCommand::usageError(kUsage);
    }
    const bool encode = std::strcmp(argv[1], "encode") == 0;
    if (!encode && std::strcmp(argv[1], "decode") != 0) {
        return ToolCommand::usageError(kUsage);
    }
    const char* inPath = argv[2];
    const char* outPath = argv[3];
    // As large as the game reads: a document of its kind to pack, or a save.
    std::string in;
    const int64_t largest = encode ? Tarvik::FileIO::largestFileOf(inPath) : NpFile::kLargestPacked;
    if (!ToolFiles::readGameFile("save-tool", inPath, largest, &in)) {
        return ToolCommand::kRefused;
    }
    if (in.size() > static_cast<size_t>(INT32_MAX)) {
        std::fprintf(stderr, "save-tool: %s is too large\n", inPath);
        return ToolCommand::kRefused;
    }
    const int32_t inSize = static_cast<int32_t>(in.size());

    bool written;
    if (encode) {
        if (inSize > NpFile::kMaxPayloadSize) {
            std::fprintf(stderr, "save-tool: %s holds %d bytes; a packed file holds at most %d\n", inPath,
                         static_cast<int>(inSize), static_cast<int>(NpFile::kMaxPayloadSize));
            return ToolCommand::kRefused;
        }
        Tarvik::Array<char> packed;
        const int32_t size = NpFile::encode(&packed, in.data(), inSize);
        written = ToolFiles::writeFile(outPath, packed.data(), static_cast<size_t>(size));
    } else {
        std::vector<char> payload(NpFile::kMaxPayloadSize);
        const int32_t size = NpFile::decode(payload.data(), NpFile::kMaxPayloadSize, in.data(), inSize);
        if (size == 0) {
            std::fprintf(stderr, "save-tool: %s is not a valid packed file (or holds nothing)\n", inPath);
            return ToolCommand::kRefused;
        }
        written = ToolFiles::writeFile(outPath, payload.data(), static_cast<size_t>(size));
    }
    if (!written) {
        std::fprintf(stderr, "save-tool: cannot write %s\n", outPath);
        return ToolCommand::kRefused;
    }
    return ToolCommand::kDone;
}
