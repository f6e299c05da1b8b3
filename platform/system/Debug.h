#pragma once

namespace platform {

// The debugger output: each call is one write to standard error, so a line
// handed over whole is never interleaved with another process's output.
void debugOutput(const char* text);

} // namespace platform
