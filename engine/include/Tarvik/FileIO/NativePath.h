#pragma once

#include <string>

namespace Tarvik {
namespace FileIO {

// The file system's name for an engine path: the engine speaks CP932 with '\'
// or '/' between folders, the file system UTF-8 with '/'. A '\' that is the
// trail byte of a two-byte character (ソ is 83 5C) stays as it is. Every
// place that hands a path to the operating system, in the engine and in the
// game, goes through this one conversion.
//
// A path with a ".." segment, or one from the root ('/' or '\' first),
// could reach out of the game's folder, and none of the game's files needs
// one: it is logged and converts to the empty name, which names no file.
std::string nativePath(const char* path);

// Whether the path has a ".." segment ('/' or '\' between segments) or
// starts at the root in the name the system receives, after the conversion
// (where a lead byte without its trail becomes '?' and the byte after it
// stands alone).
bool leavesGameFolder(const char* path);

// The same conversion for a file the program names itself, not the game's
// data: an archive handed to the file manager (the game's own three, or a
// tool's command line, which may name any folder).
std::string programPath(const char* path);

// The folder at a path of the game's folder, made (rwxr-xr-x) where it is
// missing: true when a folder stands there. A path that leaves the game's
// folder makes none.
bool makeFolder(const char* path);

} // namespace FileIO
} // namespace Tarvik
