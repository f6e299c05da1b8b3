// tarvik-cat [--mode N] [--archive FILE]... PATH
//
// Loads PATH the way the game does (through the file manager's load thread,
// over the given archives in the given load mode) and writes its bytes to
// standard output. A file that no source has is reported by the engine's own
// log line, and the exit code is 1; so is a plain file or an entry larger
// than the game reads of its kind, which the game would pass over, with a
// line naming the limit. The command line is UTF-8; the engine takes
// CP932 names, as the game's own literals are.
#include "ToolCommand.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: tarvik-cat [--mode N] [--archive FILE]... PATH\n"
    "Loads PATH as the game does, over the archives given, and writes it to\n"
    "standard output; mode 0 reads the archives before the plain files, 1 (the\n"
    "default) the plain files first, 2 the archives alone.\n"
    "exit: 0 written; 1 PATH not found or refused (the file layer's line names\n"
    "it, or one names the limit of its kind it passes); 2 usage; 3 fatal end\n";

} // namespace

int main(int argc, char** argv)
{
    const int screened = ToolCommand::screen(argc, argv, kUsage, {{"--mode", true}, {"--archive", true}});
    if (screened != ToolCommand::kGoOn) {
        return screened;
    }
    int mode = 1;
    std::vector<std::string> archives;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            std::int64_t value = 0;
            if (!ToolCommand::readValue("tarvik-cat", "--mode", argv[++i], 0, 2, &value)) {
                return ToolCommand::usageError(kUsage);
            }
            mode = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--archive") == 0 && i + 1 < argc) {
            archives.push_back(Tarvik::utf8ToCp932(argv[++i]));
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return ToolCommand::usageError(kUsage);
        }
    }
    if (!path) {
        return ToolCommand::usageError(kUsage);
    }

    gDebugStream.create();
    // A file larger than the game reads of its kind, which it would pass
    // over, is refused naming the limit.
    ToolCommand::refuseDataAsInput("tarvik-cat");
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    std::vector<const char*> names;
    for (const std::string& archive : archives) {
        names.push_back(archive.c_str());
    }
    Tarvik::FileIO::Manager::create(names.data(), static_cast<int>(names.size()), mode);

    Tarvik::FileIO::InFile file = Tarvik::FileIO::InFile::create(Tarvik::utf8ToCp932(path).c_str());
    while (!file.isFinished()) {
        Tarvik::Threading::sleep(1);
    }
    bool ok = !file.isError();
    if (ok) {
        std::size_t size = static_cast<std::size_t>(file.size());
        ok = std::fwrite(file.data(), 1, size, stdout) == size && std::fflush(stdout) == 0;
    }
    file.release();

    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
    return ok ? 0 : 1;
}
