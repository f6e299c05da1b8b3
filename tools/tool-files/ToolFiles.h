#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whole-file reading and writing for the tools that run outside the engine's
// file layer.
namespace ToolFiles {

// A file of the game's own, read as the game reads one of its kind: at most
// largest bytes (Tarvik::FileIO::largestFileOf of its path, or its reader's
// own limit), so that what the game would pass over is refused here rather
// than checked as if it were fine. A larger file is refused in one line on
// standard error naming it and the limit, a missing one in one line naming
// it; any other refusal is the file layer's own line.
bool readGameFile(const char* tool, const char* path, std::int64_t largest, std::string* bytes);
// A text source of data/ that a tool makes a file of, read as readGameFile
// reads a document of the game: the same limit, the same refusals.
bool readSource(const char* tool, const char* path, std::string* bytes);
// The same for what stands on standard input ('-' for a file).
bool readGameInput(const char* tool, std::int64_t largest, std::string* bytes);
// The words that refuse such a file, in UTF-8: "PATH is larger than the
// LARGEST bytes the game reads of its kind", or for an archive's entry
// (its name in the game's encoding) "NAME in ARCHIVE is ...".
std::string oversize(const char* path, const char* archive, std::int64_t largest);
// Written beside the target and renamed over it, so a failed run leaves any
// earlier file whole.
bool writeFile(const std::string& path, const void* data, std::size_t size);
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace ToolFiles
