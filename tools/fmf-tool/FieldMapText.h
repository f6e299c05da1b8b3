#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text form of a field map, which data authors write and fmf-tool dump
// prints:
//
//   # A comment runs from '#' to the end of the line.
//   width 4
//   height 2
//   chip 48 48        chip width and height, 0 to 255
//   bits 8            bits per cell: 8, 16 or 32
//   layer             each layer: height rows of width cells, top row first
//   0 1 2 3
//   . . 0x23 255      decimal, 0x hexadecimal, or '.' for 255 (no chip)
//   layer
//   ...
//
// Cells hold the numbers as stored; the game reads an 8-bit byte hl as chip
// column l of row h.
struct FieldMapText {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t chipWidth = 0;
    uint32_t chipHeight = 0;
    uint32_t bitsPerCell = 0;
    // One vector of width x height cells per layer.
    std::vector<std::vector<uint32_t>> layers;

    // False with "line N: why" in error when the text is not a whole map.
    bool parse(const std::string& text, std::string* error);
    // The ".fmf" file: the 20-byte header ("FMF_", the size of the cells, the
    // sizes, the layer count at byte 18), then the cells, little-endian.
    std::string fileBytes() const;
    // The text form, which parses back into the same map.
    std::string text() const;
};
