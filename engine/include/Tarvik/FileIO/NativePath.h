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
// A path with a ".." segment could reach out of the game's folder, and none
// of the game's files needs one: it is logged and converts to the empty
// name, which names no file.
std::string nativePath(const char* path);

// Whether the path has a ".." segment ('/' or '\' between segments) in the
// name the system receives, after the conversion (where a lead byte without
// its trail becomes '?' and the byte after it stands alone).
bool leavesGameFolder(const char* path);

} // namespace FileIO
} // namespace Tarvik
