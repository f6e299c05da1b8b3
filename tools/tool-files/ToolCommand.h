#pragma once

#include <cstdint>
#include <initializer_list>

// The command-line conventions every tool keeps, so that a script can tell
// a refused file from a mistyped command from a broken program by the exit
// code alone, and no option is ever read as a file name.
namespace ToolCommand {

enum Exit : int {
    kDone = 0,
    // Input refused or damaged (or output that cannot be written), named in
    // one line on standard error.
    kRefused = 1,
    // A command line the tool does not take: the usage on standard error.
    kUsage = 2,
    // An internal fault, or the game's own check ending the run.
    kFatal = 3,
    // What screen returns when the tool goes on to read its own words.
    kGoOn = -1,
};

struct Option {
    const char* name;
    bool takesValue;
};

// What every command line has in common, asked before the tool reads its
// own words: "--help" or "-h" anywhere prints the usage to standard output
// (kDone); no word at all, or a word beginning with "-" that is not one of
// the options, prints the usage to standard error (kUsage). An option's
// value is its next word, which may begin with "-" only as a negative
// number. "-" alone passes where readsInput says the tool takes it for
// standard input. Past a kGoOn, a word beginning with "-" that is no option
// or value is that "-".
int screen(int argc, char** argv, const char* usage, std::initializer_list<Option> options = {},
           bool readsInput = false);

// The usage on standard error, for a command line the tool refuses past
// screen (a word count, a value out of range); kUsage.
int usageError(const char* usage);

// The value of the option (or setting) name as a whole number within
// low..high, the range of what it stands for; false, with the line
// "TOOL: NAME is a whole number LOW to HIGH, not WORD" on standard error,
// for any other word, on which the tool ends with usageError.
bool readValue(const char* tool, const char* name, const char* word, std::int64_t low, std::int64_t high,
               std::int64_t* out);

// For a tool that runs the game's loaders: data the game refuses (a document,
// a record or a file it cannot do without, named in the check's text) ends
// the tool as refused input, "TOOL: TEXT" in UTF-8 on standard error and
// kRefused, where the game would end on its box; a failed check of the code
// still ends it as it ends the game (kFatal, the assertion exit code). So
// does a file larger than the game reads of its kind, which the game passes
// over as if it were not there (and may serve from an archive in its
// place): "TOOL: " and ToolFiles::oversize's words. The name must outlive
// the run.
void refuseDataAsInput(const char* tool);

} // namespace ToolCommand
