#pragma once

#include <cstddef>
#include <cstdint>

// An Ogg track as a modder's tool or a damaged archive may leave it, loaded
// through the file layer and decoded by the music decoder as the music task
// does: block by block to its end or until it cannot go on, then back to the
// loop time. Whatever the bytes, the decoder stays within its block and gives
// no more than it was asked for. The file layer must exist and the working
// folder be writable (oggFuzzSetup makes both).
bool oggFuzzOneInput(const uint8_t* data, size_t size);
void oggFuzzSetup();
