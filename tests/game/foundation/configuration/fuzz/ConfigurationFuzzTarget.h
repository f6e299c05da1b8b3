#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a player's "config.ini" and checks that every option
// stays among its choices, every binding a joystick button, and that the text
// written back reads into the same configuration. False on a fault.
bool configurationFuzzOneInput(const uint8_t* data, size_t size);
