#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Whole-file reading and writing for the tools that run outside the engine's
// file layer.
namespace ToolFiles {

bool readFile(const char* path, std::string* bytes);
// Written beside the target and renamed over it, so a failed run leaves any
// earlier file whole.
bool writeFile(const std::string& path, const void* data, std::size_t size);
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace ToolFiles
