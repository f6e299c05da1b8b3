#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input for the TGA and DDS readers and the mip chain. Returns false
// when a reader accepts an image but hands back a level 0 of the wrong shape;
// reads outside the input are the sanitizers' to catch.
bool imageFuzzOneInput(const uint8_t* data, size_t size);
