#pragma once

#include <cstddef>

namespace platform {

// The debugger output: each call is one write to standard error, so a line
// handed over whole is never interleaved with another process's output, and
// one to the run's log file once it is open (LogFile.h).
void debugOutput(const char* text);
// The same for a line of a fatal end, the reason the process stops: the log
// file keeps room for it after ordinary lines have filled it.
void fatalOutput(const char* text);

// Writes all of the text to the descriptor, again where a signal cut a write
// short; gives up quietly on an error, there being nowhere left to report it.
void writeWhole(int fd, const char* text, std::size_t size);

} // namespace platform
