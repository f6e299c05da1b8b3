#pragma once

#include <cstdint>

namespace Tarvik {
namespace FileIO {

// Hands a file refused for its size to the watcher of watchSizeRefusals
// (FileSizes.h), when one is set.
void noteSizeRefusal(const char* path, const char* archive, std::int64_t largest);

} // namespace FileIO
} // namespace Tarvik
