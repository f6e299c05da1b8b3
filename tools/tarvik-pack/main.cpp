// tarvik-pack OUT.dat DIR
//
// Packs every file under DIR into one archive the engine reads: names relative
// to DIR in CP932 with '\' between folders, sorted so that the same folder
// always gives the same archive.
#include "ArchiveWriter.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: tarvik-pack OUT.dat DIR\n"
    "Packs every file under DIR into the archive OUT.dat, names relative to DIR,\n"
    "LZ-packed where that makes them smaller.\n"
    "exit: 0 packed; 1 DIR or a file under it refused, or OUT.dat not written\n"
    "(named on standard error); 2 usage; 3 fatal end\n";

// A file larger than the game takes of its kind is not packed: the game
// would pass its entry over as missing. The refusal names the file.
bool readWhole(const fs::path& path, std::string* out)
{
    return ToolFiles::readGameFile("tarvik-pack", path.string().c_str(),
                                   Tarvik::FileIO::largestFileOf(path.string().c_str()), out);
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 3) {
        return ToolCommand::usageError(kUsage);
    }
    fs::path outPath = argv[1];
    fs::path root = argv[2];
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        std::cerr << "tarvik-pack: not a folder: " << root.string() << "\n";
        return 1;
    }

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        std::cerr << "tarvik-pack: can't list " << root.string() << ": " << error.message() << "\n";
        return 1;
    }
    std::vector<TarvikPack::Entry> entries;
    for (const fs::path& file : files) {
        std::string name = file.lexically_relative(root).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        std::string cp932 = Tarvik::utf8ToCp932(name);
        if (Tarvik::cp932ToUtf8(cp932) != name) {
            std::cerr << "tarvik-pack: name has no CP932 form: " << name << "\n";
            return 1;
        }
        TarvikPack::Entry entry{cp932, {}};
        if (!readWhole(file, &entry.data)) {
            return 1;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const TarvikPack::Entry& a, const TarvikPack::Entry& b) { return a.name < b.name; });
    if (entries.empty()) {
        std::cerr << "tarvik-pack: " << root.string() << " holds no files; the engine refuses an empty archive\n";
        return 1;
    }

    std::string archive;
    try {
        archive = TarvikPack::buildArchive(entries);
    } catch (const std::exception& e) {
        std::cerr << "tarvik-pack: " << e.what() << "\n";
        return 1;
    }
    // Written beside the target and renamed over it, so a failed run never
    // leaves half an archive where the game looks for a whole one.
    if (!ToolFiles::writeFile(outPath.string(), archive.data(), archive.size())) {
        std::cerr << "tarvik-pack: can't write " << outPath.string() << "\n";
        return 1;
    }
    return 0;
}
