#pragma once

#include <string>

namespace platform {

// The program's folder among the user's base folders: "$VARIABLE/tarvik", or
// "$HOME/FALLBACK/tarvik" where the variable is unset or not an absolute path
// (as the base-directory convention has it). Empty when neither is absolute.
std::string userFolder(const char* variable, const char* homeFallback);

// Makes the folder and those above it, each readable by the user alone; true
// when it is a folder afterwards, else false with errno naming the cause
// (ENOTDIR where something else stands in its place).
bool makeFolders(const std::string& folder);

} // namespace platform
