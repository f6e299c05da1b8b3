#pragma once

#include <string>

namespace DataCheck {

// Creates the game's singletons in the game root's order up to the database
// on the run tree that is the working folder, with the engine managers the
// framework would have started, and prints the counts of every table the
// database loaded. Bad data ends the process where the game would stop,
// with its document and record. Returns the first name the code looks up by
// its fixed text that the data lacks, or else the first value the loaders
// replaced with a default; empty when there is none.
std::string run();

} // namespace DataCheck
