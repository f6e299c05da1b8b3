#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz inputs for the readers of the file layer's outside data. Each returns
// false when a reader broke a promise it makes; memory faults are the
// sanitizers' to catch. gDebugStream must exist (refusals are logged).

// A save file as it lies on disk: whatever it holds decodes to nothing or to
// a payload that packs and unpacks again unchanged.
bool packedFileFuzzOneInput(const uint8_t* data, size_t size);

// A field map: the first byte is the caller's layer count (0 to 7), the rest
// the file. A header that is accepted describes cells inside the file.
bool fieldMapFuzzOneInput(const uint8_t* data, size_t size);
