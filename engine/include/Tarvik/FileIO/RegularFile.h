#pragma once

#include <cstdint>
#include <string>

namespace Tarvik {
namespace FileIO {

// Every file the engine, the game and the tools read comes from the player's
// machine and may be anything: a named pipe (an open waits for a writer for
// good), a device (/dev/zero never ends), a folder, a sparse file of
// gigabytes. These are the one way a file is opened for reading: only a
// regular file of at most the reader's largest size is taken. Paths are the
// operating system's (nativePath's result, or a tool's argument).

// The file layer's sizes are signed 32-bit: no file it loads is larger.
inline constexpr std::int64_t kLargestFile = 0x7fffffff;
// For a reader that takes a file of any size (an archive, read by entries).
inline constexpr std::int64_t kAnySize = INT64_MAX;

enum class FileKind {
    Missing,
    // A regular file of at most the largest size.
    Regular,
    // Something is there, but not a file to read.
    Refused,
};

// What the path names, asked with stat, so that nothing is opened; silent.
FileKind fileKind(const std::string& path, std::int64_t largest);

// The file opened for reading without blocking, its descriptor checked
// itself (what is read is what was checked), or -1. A refusal is logged in
// one line with the path and why; a missing file is not. size, when given,
// receives the file's length.
int openRegularFile(const std::string& path, std::int64_t largest, std::int64_t* size = nullptr);

// The whole file through openRegularFile; false, with bytes emptied, when it
// is missing, refused or cannot be read whole.
bool readRegularFile(const std::string& path, std::int64_t largest, std::string* bytes);

} // namespace FileIO
} // namespace Tarvik
