#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input for the readers of outside text: the nml reader (both
// modes), the writers, TextTable and the number reader. Returns false when the
// document read does not write back into the same tree; memory faults are
// the sanitizers' to catch.
bool nmlFuzzOneInput(const uint8_t* data, size_t size);
