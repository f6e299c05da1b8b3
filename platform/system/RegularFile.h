#pragma once

#include <cstdint>
#include <string>

struct stat;

namespace platform {

// The one way a file of the player's machine is opened for reading: the path
// is looked at before it is opened (opening a device may act at once, a
// named pipe waits for a writer for good), it is opened without blocking, and
// what is read is what the descriptor holds, checked again. Only a regular
// file of at most `largest` bytes is taken. The engine's file layer
// (Tarvik/FileIO/RegularFile.h) logs the refusals; the platform's own
// readers word their own.

// The descriptor, or -1 with `why` naming the refusal (empty: nothing is
// there). `size`, when given, receives the file's length.
int openRegularFile(const std::string& path, std::int64_t largest, std::int64_t* size, std::string* why);

// The whole file through openRegularFile; false, with bytes emptied, when it
// is missing, refused or cannot be read whole.
bool readRegularFile(const std::string& path, std::int64_t largest, std::string* bytes, std::string* why);

// Why what `status` describes is not a file to read, or null.
const char* refusalOf(const struct stat& status, std::int64_t largest);

// The refusals of a folder, which a reader that would write a file in its
// place may need to tell apart, and of a regular file larger than its
// reader takes, which the file layer reports to its watcher.
extern const char kRefusedFolder[];
extern const char kRefusedSize[];

} // namespace platform
