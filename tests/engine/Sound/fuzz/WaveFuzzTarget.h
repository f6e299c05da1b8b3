#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input for the WAV reader. Returns false when it accepts a file and
// reports samples outside it or a format the mixer cannot play; reads outside
// the input are the sanitizers' to catch.
bool waveFuzzOneInput(const uint8_t* data, size_t size);
