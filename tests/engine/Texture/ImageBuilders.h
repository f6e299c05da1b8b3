#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files made in the tests, so that every fixture shows its bytes.
namespace TextureTest {

struct TgaSpec {
    int type = 2;
    int width = 1;
    int height = 1;
    int depth = 32;
    int descriptor = 0x20;
    std::string id;
    int mapLength = 0;
    int mapEntryBits = 0;
    std::string map;
    // The pixel data as stored (raw or packets).
    std::string data;
};

std::string buildTga(const TgaSpec& spec);

// A DDS header for width x height at bitCount bits with the given alpha mask,
// followed by `data`.
std::string buildDds(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount, std::uint32_t alphaMask,
                     const std::string& data);

std::string bytes(std::initializer_list<int> values);
void putShort(std::string* out, unsigned value);
void putInt(std::string* out, std::uint32_t value);

// Level 0 of a decoded image, row by row (width x height of the texture).
std::vector<std::uint32_t> rowsOf(const std::vector<std::uint32_t>& texels, int width, int x0, int y0, int w, int h);

} // namespace TextureTest
