/*
 * Vets a tool's command line before the tool reads it, and turns two engine callbacks into a
 * one-line refusal that ends the process. screen leaves argv as it is, so after kGoOn the tool
 * walks the same words again. The callbacks take no tool name, so refuseDataAsInput leaves it in
 * gTool for them.
 */
#include "ToolCommand.h"
#include "ToolFiles.h"
#include "ToolNumbers.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ToolCommand {

namespace {

bool isHelp(const char* word)
{
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

const Option* findOption(std::initializer_list<Option> options, const char* word)
{
    for (const Option& option : options) {
        if (std::strcmp(option.name, word) == 0) {
            return &option;
        }
    }
    return nullptr;
}

const char* gTool = "";

// The check's text after "file:line : ", which names the data; the source
// line of the check means nothing to the data's author.
void endOnRefusedData(const char* message, Tarvik::Failure failure)
{
    if (failure != Tarvik::Failure::Data) {
        return;
    }
    const char* text = std::strstr(message, " : ");
    // Adding 3 skips the separator itself: "a.cpp:12 : bad row" becomes "bad row". A message
    // without the separator is printed whole.
    const std::string line = std::string(gTool) + ": " + Tarvik::cp932ToUtf8(text ? text + 3 : message) + "\n";
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    // _Exit runs no destructors or atexit handlers and need not flush streams, hence the fflush of
    // stdout above.
    std::_Exit(kRefused);
}

// Called on the load thread, which the run ends on.
void endOnOversize(const char* path, const char* archive, std::int64_t largest)
{
    const std::string line = std::string(gTool) + ": " + ToolFiles::oversize(path, archive, largest) + "\n";
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    // A plain exit would destroy static objects from this thread while the main thread may still
    // be using them.
    std::_Exit(kRefused);
}

} // namespace

int screen(int argc, char** argv, const char* usage, std::initializer_list<Option> options, bool readsInput)
{
    // A pass of its own, so that help wins over an earlier mistake: "--bad -h" prints the usage
    // and returns kDone.
    for (int i = 1; i < argc; ++i) {
        if (isHelp(argv[i])) {
            std::fputs(usage, stdout);
            return std::fflush(stdout) == 0 ? kDone : kFatal;
        }
    }
    if (argc < 2) {
        return usageError(usage);
    }
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] != '-' || (readsInput && word[1] == '\0')) {
            continue;
        }
        const Option* option = findOption(options, word);
        if (option == nullptr) {
            return usageError(usage);
        }
        if (option->takesValue) {
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            // value[1] is at worst the terminator, so "-5" counts as negative while "-" and "-.5"
            // do not. The cast keeps isdigit defined for bytes above 127.
            const bool negative = value != nullptr && value[0] == '-' && std::isdigit(static_cast<unsigned char>(value[1]));
            if (value == nullptr || (value[0] == '-' && !negative)) {
                return usageError(usage);
            }
            // Steps over the value, or the next turn would look up "-5" as an option.
            ++i;
        }
    }
    return kGoOn;
}

int usageError(const char* usage)
{
    std::fputs(usage, stderr);
    return kUsage;
}

bool readValue(const char* tool, const char* name, const char* word, std::int64_t low, std::int64_t high,
               std::int64_t* out)
{
    const std::string refusal = ToolNumbers::readWhole(word, name, low, high, out);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", tool, refusal.c_str());
    }
    return refusal.empty();
}

void refuseDataAsInput(const char* tool)
{
    // Set before the handlers are installed, since both read it.
    gTool = tool;
    Tarvik::setAssertionHandler(endOnRefusedData);
    Tarvik::FileIO::watchSizeRefusals(endOnOversize);
}

} // namespace ToolCommand
