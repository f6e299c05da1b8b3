/*
 * Builds TGA and DDS files as byte strings, with every number stored low byte first through
 * putShort and putInt. Nothing is checked against the pixel data, so a test can describe an image
 * that its data does not fill.
 */
#include "ImageBuilders.h"

namespace TextureTest {

// Keeps the low 16 bits only: 0x1007 is stored as 07 10.
void putShort(std::string* out, unsigned value)
{
    out->push_back(static_cast<char>(value & 0xff));
    out->push_back(static_cast<char>((value >> 8) & 0xff));
}

void putInt(std::string* out, std::uint32_t value)
{
    putShort(out, value & 0xffffu);
    putShort(out, value >> 16);
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string buildTga(const TgaSpec& spec)
{
    std::string out;
    // The length has a single byte, so an id must stay within 255 characters.
    out.push_back(static_cast<char>(spec.id.size()));
    out.push_back(static_cast<char>(spec.mapLength > 0 ? 1 : 0));
    out.push_back(static_cast<char>(spec.type));
    putShort(&out, 0); // first entry
    putShort(&out, static_cast<unsigned>(spec.mapLength));
    out.push_back(static_cast<char>(spec.mapEntryBits));
    putShort(&out, 0);
    putShort(&out, 0);
    putShort(&out, static_cast<unsigned>(spec.width));
    putShort(&out, static_cast<unsigned>(spec.height));
    out.push_back(static_cast<char>(spec.depth));
    out.push_back(static_cast<char>(spec.descriptor));
    return out + spec.id + spec.map + spec.data;
}

std::string buildDds(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount, std::uint32_t alphaMask,
                     const std::string& data)
{
    std::string out = "DDS ";
    putInt(&out, 124);
    putInt(&out, 0x1007);
    // Height comes before width in a DDS header.
    putInt(&out, height);
    putInt(&out, width);
    // The 20 bytes so far are filled with zeros up to offset 76, where the pixel format starts.
    out.resize(76, '\0');
    putInt(&out, 32);
    putInt(&out, 0x41);
    putInt(&out, 0);
    putInt(&out, bitCount);
    putInt(&out, 0x00ff0000u);
    putInt(&out, 0x0000ff00u);
    putInt(&out, 0x000000ffu);
    putInt(&out, alphaMask);
    // The header ends at 128: 4 bytes of mark and the 124 announced above.
    out.resize(128, '\0');
    return out + data;
}

// `width` is the row length of `texels`, not of the rectangle, which must lie inside the image.
// With width 4, x0 0, y0 1, w 3 and h 1 it returns elements 4, 5 and 6.
std::vector<std::uint32_t> rowsOf(const std::vector<std::uint32_t>& texels, int width, int x0, int y0, int w, int h)
{
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            out.push_back(texels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    return out;
}

} // namespace TextureTest
