#pragma once

#include <cstdint>

class String;

// Paths of the game's files as the documents name them: CP932 text, a
// folder ending with its '/' (or empty) and a file name after it.
namespace Path {

// The room a path's string is made with.
inline constexpr int32_t kCapacity = 256;

// out = folder followed by file, in a string of kCapacity.
void join(String& out, const char* folder, const char* file);

} // namespace Path
