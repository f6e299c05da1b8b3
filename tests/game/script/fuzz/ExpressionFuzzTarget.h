#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input for the expression compiler: the text compiled whole and as
// a group, then evaluated with no game in progress. Returns false when a
// compile claims to have consumed bytes past the end of the text; memory
// faults and overflows are the sanitizers' to catch.
bool expressionFuzzOneInput(const uint8_t* data, size_t size);
