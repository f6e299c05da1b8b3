// data-check RUNTREE
//
// Loads a run tree (a folder holding the converted data or the archives, as
// the game's working folder) the way the game starts: the engine managers,
// then the game's singletons in their order up to the database, which loads
// every table. Prints each table's count and exits 0 when everything loads
// and every name the code looks up by its fixed text is there. A file larger
// than the game reads of its kind, which the game passes over, is refused
// naming it and the limit. A missing file or a bad record ends it as it would
// end the game, with the document and the record; a missing fixed name is
// printed with who looks it up, and a value the game would replace with a
// default with its record. Each of these exits 1, a bad record or a file the
// game stops on with the text of the game's check; 3 is left for a failed
// check of the code itself. Runs without a screen or a sound card (offscreen
// video, dummy audio).

#include "DataCheck.h"
#include "ToolCommand.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: data-check RUNTREE\n"
    "Loads the run tree RUNTREE as the game starts, offscreen and silent, up to the\n"
    "database, prints the count of every table and the script commands and\n"
    "expression functions no document uses, and warns of what plays but may be a\n"
    "slip (a track's volume factor above 10).\n"
    "exit: 0 everything loads; 1 RUNTREE refused, a bad record or a file the game\n"
    "stops on, a file larger than the game reads of its kind, a fixed name the data\n"
    "lacks, a value the game would replace by a default or a file a later load\n"
    "misses (named with its document on standard error); 2 usage; 3 fatal end: a\n"
    "check of the code failed\n";

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 2) {
        return ToolCommand::usageError(kUsage);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A problem is reported on standard error, never in a box to click.
    setenv("TARVIK_NO_MESSAGE_BOX", "1", 1);
    ToolCommand::refuseDataAsInput("data-check");
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "data-check: %s: %s\n", argv[1], std::strerror(errno));
        return ToolCommand::kRefused;
    }
    const std::string missing = DataCheck::run();
    if (!missing.empty()) {
        // Game text is CP932; the terminal, like the assertion texts, reads UTF-8.
        std::fprintf(stderr, "data-check: %s\n", Tarvik::cp932ToUtf8(missing).c_str());
        return ToolCommand::kRefused;
    }
    std::puts("data-check: every table loads");
    return ToolCommand::kDone;
}
