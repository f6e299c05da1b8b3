// tarvik-cat [--mode N] [--archive FILE]... PATH
//
// Loads PATH the way the game does (through the file manager's load thread,
// over the given archives in the given load mode) and writes its bytes to
// standard output. A file that no source has is reported by the engine's own
// log line, and the exit code is 1. The command line is UTF-8; the engine takes
// CP932 names, as the game's own literals are.
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: tarvik-cat [--mode N] [--archive FILE]... PATH\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int mode = 1;
    std::vector<std::string> archives;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            char* end = nullptr;
            mode = static_cast<int>(std::strtol(argv[++i], &end, 10));
            if (*end != '\0') {
                return usage();
            }
        } else if (std::strcmp(argv[i], "--archive") == 0 && i + 1 < argc) {
            archives.push_back(Tarvik::utf8ToCp932(argv[++i]));
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!path) {
        return usage();
    }

    gDebugStream.create();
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
