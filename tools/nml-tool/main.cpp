// nml-tool check|pretty|compact FILE ('-' reads standard input)
//
// Reads a document as the game reads a data document (CP932 bytes, strict:
// an element left open is an error) and reports the first problem with its
// line, or writes the document back in pretty or compact form. Problems that
// the game would not stop for but that lose data (a token cut at 255 bytes,
// an element name that ends with a space, a NUL byte that ends the text
// early) are reported too: check fails on them, pretty and compact warn.

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Reader.h"
#include "foundation/text/String.h"

#include "ToolCommand.h"
#include "ToolFiles.h"

#include "Tarvik/FileIO/FileSizes.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kUsage =
    "usage: nml-tool check|pretty|compact FILE   ('-' reads standard input)\n"
    "Reads a document as the game reads data (CP932, strict) and names the first\n"
    "problem with its line (check), or writes it back pretty or compact.\n"
    "exit: 0 read whole; 1 FILE refused, or a problem (FILE:LINE: on standard\n"
    "error); 2 usage; 3 fatal end\n";

// As large as the game reads a document of the path's kind, so that what it
// would pass over is no document that checks.
bool readAll(const char* path, std::string& bytes)
{
    if (std::strcmp(path, "-") != 0) {
        return ToolFiles::readGameFile("nml-tool", path, Tarvik::FileIO::largestFileOf(path), &bytes);
    }
    return ToolFiles::readGameInput("nml-tool", Tarvik::FileIO::kLargestDocument, &bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage, {}, true); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 3) {
        return ToolCommand::usageError(kUsage);
    }
    const std::string mode = argv[1];
    const char* path = argv[2];
    if (mode != "check" && mode != "pretty" && mode != "compact") {
        return ToolCommand::usageError(kUsage);
    }
    std::string bytes;
    if (!readAll(path, bytes)) {
        return 1;
    }

    Nml::Document document;
    Nml::Reader reader(false);
    const bool parsed = reader.read(document, bytes.c_str(), static_cast<int32_t>(bytes.size())) >= 0;
    const Nml::Problem& problem = reader.problem();

    // Only the first problem is reported.
    const bool problemFound = problem.kind != Nml::Problem::Kind::None;
    if (problemFound) {
        std::fprintf(stderr, "%s:%d: %s\n", path, Nml::lineAt(bytes.c_str(), problem.offset), Nml::describe(problem.kind));
    }
    if (!parsed) {
        return 1;
    }
    if (mode == "check") {
        return problemFound ? 1 : 0;
    }
    String out;
    document.toText(out, mode == "pretty");
    std::fwrite(out.text(), 1, size_t(out.length()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
