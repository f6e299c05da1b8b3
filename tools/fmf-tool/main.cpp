// fmf-tool make SOURCE OUT.fmf   builds a field map from its text form
// fmf-tool dump IN.fmf           prints a field map, as the game reads it, in
//                                that text form (the numbers as stored)
// The text form is described in FieldMapText.h. OUT is replaced only once
// whole.
#include "FieldMapText.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include "foundation/files/FmfFile.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: fmf-tool make SOURCE OUT.fmf\n"
    "       fmf-tool dump IN.fmf\n"
    "Builds a field map from its text form (sizes, chip size, bits per cell, then\n"
    "each layer's rows of cells), or prints a map back in it.\n"
    "exit: 0 done; 1 SOURCE or IN.fmf refused with its line, or OUT.fmf not written\n"
    "(named on standard error); 2 usage; 3 fatal end\n";

int make(const char* sourcePath, const char* outPath)
{
    std::string source;
    if (!ToolFiles::readSource("fmf-tool", sourcePath, &source)) {
        return 1;
    }
    FieldMapText map;
    std::string error;
    if (!map.parse(source, &error)) {
        std::fprintf(stderr, "fmf-tool: %s: %s\n", sourcePath, error.c_str());
        return 1;
    }
    const std::string bytes = map.fileBytes();
    if (!ToolFiles::writeFile(outPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "fmf-tool: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

// Reads the map through the game's own reader, so a map it refuses is
// refused here with the same log line.
int dumpOpenMap(const std::string& name)
{
    FmfFile file;
    if (!file.open(name.c_str(), 1)) {
        return 1;
    }
    int32_t layers = file.readByte(18);
    const int64_t layerBytes = int64_t(file.width()) * file.height() * (file.bitsPerCell() / 8);
    if (layers == 0 && layerBytes > 0) {
        layers = static_cast<int32_t>((file.size() - FmfFileHeader::kSize) / layerBytes);
    }
    if (layers != 1 && !file.open(name.c_str(), layers)) {
        return 1;
    }

    FieldMapText map;
    map.width = static_cast<uint32_t>(file.width());
    map.height = static_cast<uint32_t>(file.height());
    map.chipWidth = static_cast<uint32_t>(file.chipWidth());
    map.chipHeight = static_cast<uint32_t>(file.chipHeight());
    map.bitsPerCell = static_cast<uint32_t>(file.bitsPerCell());
    const int32_t bytes = file.bitsPerCell() / 8;
    int32_t position = FmfFileHeader::kSize;
    for (int32_t layer = 0; layer < layers; ++layer) {
        map.layers.emplace_back();
        for (int64_t cell = 0; cell < int64_t(file.width()) * file.height(); ++cell, position += bytes) {
            map.layers.back().push_back(static_cast<uint32_t>(file.readInt(position, bytes, true)));
        }
    }
    std::fputs(map.text().c_str(), stdout);
    return 0;
}

int dump(const char* path)
{
    const size_t length = std::strlen(path);
    if (length < 4 || std::strcmp(path + length - 4, ".fmf") != 0) {
        std::fprintf(stderr, "fmf-tool: %s does not end in .fmf\n", path);
        return 1;
    }
    // The file layer would log a file it cannot load and the map's reader
    // then its empty header: one line says it, the opener's own for a file
    // it refuses.
    std::string bytes;
    if (!ToolFiles::readGameFile("fmf-tool", path, Tarvik::FileIO::largestFileOf(path), &bytes)) {
        return 1;
    }
    // The game names its maps without the extension, in CP932, from its
    // folder: the file layer takes no path out of the working folder, so the
    // map's own folder becomes that.
    std::string name(path, length - 4);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        const std::string folder = slash == 0 ? std::string("/") : name.substr(0, slash);
        if (chdir(folder.c_str()) != 0) {
            std::fprintf(stderr, "fmf-tool: cannot read %s\n", path);
            return 1;
        }
        name = name.substr(slash + 1);
    }
    name = Tarvik::utf8ToCp932(name);

    gDebugStream.create();
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    const int result = dumpOpenMap(name);
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
        return make(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        return dump(argv[2]);
    }
    return ToolCommand::usageError(kUsage);
}
