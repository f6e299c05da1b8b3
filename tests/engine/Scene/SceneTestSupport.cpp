/*
 * Builds small font inputs for the Scene tests and reads glyphs back for checking. greyTga makes
 * an image in memory, bitmapFont turns it and a glyph table into a font, and readCell fetches a
 * glyph's alpha from the font's texture. codesOf splits a text into the codes that such lookups
 * take.
 */
#include "SceneTestSupport.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cmath>
#include <cstring>

namespace SceneTest {

std::vector<int> codesOf(const char* text)
{
    std::vector<int> codes;
    std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        // The inner step of i swallows the trail byte, so 0x83 0x5C gives 0x83 * 256 + 0x5C =
        // 0x835C.
        if (Tarvik::isLeadByte(text[i]) && i + 1 < length) {
            code = code * 256 + static_cast<unsigned char>(text[++i]);
        }
        codes.push_back(code);
    }
    return codes;
}

std::vector<unsigned char> greyTga(int width, int height, const std::vector<InkRect>& ink)
{
    std::vector<unsigned char> file(18 + static_cast<std::size_t>(width * height), 0);
    file[2] = 3;
    // Sizes are stored low byte first: 32 gives 32 and 0, 320 gives 64 and 1.
    file[12] = static_cast<unsigned char>(width);
    file[13] = static_cast<unsigned char>(width >> 8);
    file[14] = static_cast<unsigned char>(height);
    file[15] = static_cast<unsigned char>(height >> 8);
    file[16] = 8;
    file[17] = 0x20;
    // The rectangles must lie inside the image, as nothing here clips them.
    for (const InkRect& r : ink) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                file[18 + static_cast<std::size_t>(y * width + x)] = 255;
            }
        }
    }
    return file;
}

Tarvik::Scene::Font bitmapFont(const std::vector<unsigned char>& image,
                               const std::vector<Tarvik::Scene::Font::BitmapGlyph>& glyphs)
{
    const void* images[1] = {image.data()};
    int sizes[1] = {static_cast<int>(image.size())};
    return Tarvik::Scene::Font::create(images, sizes, 1, glyphs.data(), static_cast<int>(glyphs.size()));
}

int Cell::ink() const
{
    int count = 0;
    for (std::uint8_t a : alpha) {
        count += a != 0;
    }
    return count;
}

Cell readCell(const Tarvik::Scene::Font& font, int code)
{
    Cell cell;
    Tarvik::Graphics::Texture texture;
    Tarvik::Math::Vector2 topLeft;
    Tarvik::Math::Vector2 bottomRight;
    // A code without a glyph gives the default cell: size 0 x 0 and no alpha.
    if (!font.getChar(&texture, &topLeft, &bottomRight, code)) {
        return cell;
    }
    // The corners are fractions of the texture; rounding keeps a product such as 7.9999 from
    // becoming 7.
    int x = static_cast<int>(std::lround(topLeft.x * static_cast<float>(texture.width())));
    int y = static_cast<int>(std::lround(topLeft.y * static_cast<float>(texture.height())));
    cell.width = static_cast<int>(std::lround(bottomRight.x * static_cast<float>(texture.width()))) - x;
    cell.height = static_cast<int>(std::lround(bottomRight.y * static_cast<float>(texture.height()))) - y;
    if (cell.width <= 0 || cell.height <= 0) {
        return cell;
    }
    unsigned* pixels = nullptr;
    int pitch = 0;
    texture.lock(&pixels, &pitch, x, y, cell.width, cell.height);
    for (int row = 0; row < cell.height; ++row) {
        // The pitch counts bytes, so the row step is taken on a byte pointer.
        const unsigned* line =
            reinterpret_cast<const unsigned*>(reinterpret_cast<const unsigned char*>(pixels) + row * pitch);
        for (int column = 0; column < cell.width; ++column) {
            cell.white = cell.white && (line[column] & 0x00ffffffu) == 0x00ffffffu;
            cell.alpha.push_back(static_cast<std::uint8_t>(line[column] >> 24));
        }
    }
    texture.unlock(&pixels);
    return cell;
}

} // namespace SceneTest
