/*
 * Encodes 32-bit texels as TGA, DDS or BMP in memory and passes the finished bytes to the file
 * module. Each encoder allocates the whole file as zeros, fills in the header fields that are not
 * 0, and then copies the rows. writeImageFile and queueImageFile share encodeImageFile, which
 * picks the encoder by name and returns an empty vector when nothing is to be written; they differ
 * in that the second returns a handle to the write.
 */
#include "ImageFiles.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
// Only to ask whether the file manager runs: a program or test without it
// loses the picture, not its life.

#include <climits>
#include <cstring>

namespace Tarvik::Graphics {

namespace {

// Writes the low byte first whatever the host's byte order; bits above the 16th are dropped.
void putShort(unsigned char* p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void putInt(unsigned char* p, std::uint32_t value)
{
    putShort(p, value & 0xffffu);
    putShort(p + 2, value >> 16);
}

// The pitch is in bytes, so the step is made on a byte pointer. The product is widened first, as a
// large image's offset can exceed an int.
const std::uint32_t* sourceRow(const std::uint32_t* pixels, int pitch, int y)
{
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch);
}

// A negative side counts as 0; converted directly to size_t it would become an enormous size. The
// encoders' loops do not run for such a side either.
std::size_t count(int width, int height)
{
    return static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0);
}

} // namespace

std::vector<unsigned char> encodeTga(int width, int height, int pitch, const std::uint32_t* pixels, bool withAlpha)
{
    std::size_t bytesPerPixel = withAlpha ? 4 : 3;
    // 44 is the 18-byte header plus the 26-byte footer, whose first 8 bytes stay 0 and whose other
    // 18 are the signature with its closing zero.
    std::vector<unsigned char> file(44 + count(width, height) * bytesPerPixel, 0);
    unsigned char* p = file.data();
    // Type 2 is uncompressed true colour.
    p[2] = 2;
    putShort(p + 12, static_cast<unsigned>(width));
    putShort(p + 14, static_cast<unsigned>(height));
    p[16] = withAlpha ? 32 : 24;
    // 0x20 marks the top row as first, so rows are written in source order; the 8 in 0x28 is the
    // number of alpha bits.
    p[17] = withAlpha ? 0x28 : 0x20;
    p += 18;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = sourceRow(pixels, pitch, y);
        for (int x = 0; x < width; ++x) {
            // The lowest byte of a texel is blue, so taking bytes from the bottom up gives the
            // blue, green, red order of the file.
            std::uint32_t c = row[x];
            *p++ = static_cast<unsigned char>(c);
            *p++ = static_cast<unsigned char>(c >> 8);
            *p++ = static_cast<unsigned char>(c >> 16);
            if (withAlpha) {
                *p++ = static_cast<unsigned char>(c >> 24);
            }
        }
    }
    // TGA 2.0 footer: no extension area, no developer directory.
    std::memcpy(p + 8, "TRUEVISION-XFILE.", 18);
    return file;
}

std::vector<unsigned char> encodeDds(int width, int height, int pitch, const std::uint32_t* pixels, bool withAlpha)
{
    // 128 is the 4-byte magic plus the 124-byte header. Texels take 4 bytes with or without alpha.
    std::vector<unsigned char> file(128 + count(width, height) * 4, 0);
    unsigned char* p = file.data();
    std::memcpy(p, "DDS ", 4);
    putInt(p + 4, 124);
    putInt(p + 8, 0x1007);
    putInt(p + 12, static_cast<std::uint32_t>(height));
    putInt(p + 16, static_cast<std::uint32_t>(width));
    // The pixel format.
    putInt(p + 76, 32);
    putInt(p + 80, 0x41);
    putInt(p + 88, 32);
    // The masks for red, green, blue and alpha match the texel layout in memory, so a texel can be
    // stored as it is.
    putInt(p + 92, 0x00ff0000u);
    putInt(p + 96, 0x0000ff00u);
    putInt(p + 100, 0x000000ffu);
    putInt(p + 104, 0xff000000u);
    putInt(p + 108, 0x1002);
    p += 128;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = sourceRow(pixels, pitch, y);
        for (int x = 0; x < width; ++x) {
            // The file declares an alpha channel in either case, so without alpha the top byte is
            // forced to 255: 0x00102030 is stored as 0xff102030.
            putInt(p, withAlpha ? row[x] : (row[x] | 0xff000000u));
            p += 4;
        }
    }
    return file;
}

std::vector<unsigned char> encodeBmp(int width, int height, int pitch, const std::uint32_t* pixels)
{
    // BMP rows are padded to four bytes: a width of 5 gives 15 bytes of colour in a row of 16.
    std::size_t rowSize = (static_cast<std::size_t>(width > 0 ? width : 0) * 3 + 3) / 4 * 4;
    std::size_t imageSize = rowSize * static_cast<std::size_t>(height > 0 ? height : 0);
    std::vector<unsigned char> file(54 + imageSize, 0);
    unsigned char* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    putInt(p + 2, static_cast<std::uint32_t>(file.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header.
    putInt(p + 10, 54);
    putInt(p + 14, 40);
    putInt(p + 18, static_cast<std::uint32_t>(width));
    putInt(p + 22, static_cast<std::uint32_t>(height));
    putShort(p + 26, 1);
    putShort(p + 28, 24);
    putInt(p + 34, static_cast<std::uint32_t>(imageSize));
    p += 54;
    // A positive height in the header means bottom row first, so the source is walked from its
    // last row upwards.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = sourceRow(pixels, pitch, y);
        unsigned char* out = p;
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = row[x];
            *out++ = static_cast<unsigned char>(c);
            *out++ = static_cast<unsigned char>(c >> 8);
            *out++ = static_cast<unsigned char>(c >> 16);
        }
        // Moves on by the padded size rather than to where out stopped; the bytes skipped are
        // still 0 from the allocation.
        p += rowSize;
    }
    return file;
}

namespace {

// The file's bytes, or nothing (logged) when the name has no image format or
// the file manager cannot take them.
std::vector<unsigned char> encodeImageFile(const char* fileName, int width, int height, int pitch,
                                           const unsigned* pixels)
{
    std::vector<unsigned char> file;
    switch (imageFormatOfName(fileName)) {
    case ImageFormat::Tga:
        file = encodeTga(width, height, pitch, pixels, false);
        break;
    case ImageFormat::Dds:
        file = encodeDds(width, height, pitch, pixels, false);
        break;
    case ImageFormat::Bmp:
        file = encodeBmp(width, height, pitch, pixels);
        break;
    case ImageFormat::None:
        return file;
    }
    if (!FileIO::Manager::isCreated()) {
        gDebugStream << "writeImageFile : can't write " << fileName << ". no file manager is running." << endl;
        file.clear();
    } else if (file.size() > static_cast<std::size_t>(INT_MAX)) {
        // The file functions are given the size as an int, so a larger file is refused here and
        // the callers' casts hold.
        gDebugStream << "writeImageFile : can't write. the image is too large." << endl;
        file.clear();
    }
    return file;
}

} // namespace

void writeImageFile(const char* fileName, int width, int height, int pitch, const unsigned* pixels)
{
    std::vector<unsigned char> file = encodeImageFile(fileName, width, height, pitch, pixels);
    // Even an image without pixels has a header, so an empty vector means that encoding was
    // refused, not that the image was empty.
    if (!file.empty()) {
        FileIO::Manager::write(fileName, file.data(), static_cast<int>(file.size()));
    }
}

FileIO::OutFile queueImageFile(const char* fileName, int width, int height, int pitch, const unsigned* pixels)
{
    std::vector<unsigned char> file = encodeImageFile(fileName, width, height, pitch, pixels);
    if (file.empty()) {
        return FileIO::OutFile();
    }
    return FileIO::OutFile::create(fileName, file.data(), static_cast<int>(file.size()));
}

} // namespace Tarvik::Graphics
