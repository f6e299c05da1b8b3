/*
 * Checks the TGA reader by building small files in memory, decoding them and comparing the result
 * code, the texels and the logged text with values worked out by hand. Most tests go through
 * decodeTga, which pairs a memory surface with a log capture and needs no device. The last two use
 * the recording graphics manager instead, so that the reader runs beneath Texture::create, with
 * the growth to powers of two and the mip chain included.
 */
#include "ImageBuilders.h"
#include "ImageFiles.h"
#include "TextureFixture.h"

#include "Tarvik/Base/Assert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace TextureTest;
using Tarvik::Graphics::MemorySurfaceSource;
using Tarvik::Graphics::ReadResult;
using Tarvik::Graphics::readTga;
using testing::ElementsAreArray;

namespace {

// None of the expected texels has this value, so a texel that was neither decoded nor cleared
// fails a comparison instead of passing for a zero.
constexpr std::uint32_t kUnwritten = 0xdeadbeefu;

struct Decoded {
    ReadResult result;
    std::vector<std::uint32_t> texels;
    // The size of the surface the reader asked for, not of the image in the file: a 3 x 2 file
    // gives 4 x 2 here.
    int width = 0;
    int height = 0;
    std::string log;
};

Decoded decodeTga(const std::string& file, int maxSide = 4096)
{
    // The capture has to begin before the reader runs, and text() ends it, so the log is taken
    // once, after the read.
    Log log;
    MemorySurfaceSource target;
    target.initialTexel = kUnwritten;
    Decoded out;
    out.result = readTga(reinterpret_cast<const unsigned char*>(file.data()), file.size(), maxSide, target);
    out.texels = target.texels;
    out.width = target.surface.width;
    out.height = target.surface.height;
    out.log = log.text();
    return out;
}

// One pixel depth: how each of the four colours A, B, C, D is stored, and the
// texel it must become.
struct Depth {
    const char* name;
    int type;
    int depth;
    // Zero where the depth has no colour map; `map` is then empty too.
    int mapEntryBits;
    std::string map;
    // The bytes in file order, blue first, while the texel is 0xAARRGGBB: 33 22 11 80 becomes
    // 0x80112233. With a colour map the pixel is an index and the map holds the bytes.
    std::string pixel[4];
    std::uint32_t texel[4];
};

// Where a depth stores less than four channels, the texel shows what fills the gap. 24-bit pixels
// and 3-byte map entries become opaque, grey 200 with alpha 50 becomes 0x32c8c8c8, and a lone byte
// of 128 becomes the alpha of a white texel, 0x80ffffff.
std::vector<Depth> depths()
{
    std::string map3 = bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xcc, 0xbb, 0xaa});
    std::string map4 = bytes({0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xff, 0x99, 0x88, 0x77, 0x00, 0xcc, 0xbb,
                              0xaa, 0x40});
    return {
        {"32-bit", 2, 32, 0, "",
         {bytes({0x33, 0x22, 0x11, 0x80}), bytes({0x66, 0x55, 0x44, 0xff}), bytes({0x99, 0x88, 0x77, 0x00}),
          bytes({0xcc, 0xbb, 0xaa, 0x40})},
         {0x80112233u, 0xff445566u, 0x00778899u, 0x40aabbccu}},
        {"24-bit", 2, 24, 0, "",
         {bytes({0x33, 0x22, 0x11}), bytes({0x66, 0x55, 0x44}), bytes({0x99, 0x88, 0x77}), bytes({0xcc, 0xbb, 0xaa})},
         {0xff112233u, 0xff445566u, 0xff778899u, 0xffaabbccu}},
        {"16-bit grey and alpha", 3, 16, 0, "",
         {bytes({200, 50}), bytes({10, 255}), bytes({0, 0}), bytes({128, 1})},
         {0x32c8c8c8u, 0xff0a0a0au, 0x00000000u, 0x01808080u}},
        {"8-bit alpha mask", 3, 8, 0, "",
         {bytes({128}), bytes({0}), bytes({255}), bytes({7})},
         {0x80ffffffu, 0x00ffffffu, 0xffffffffu, 0x07ffffffu}},
        {"colour map of 3-byte entries", 1, 8, 24, map3,
         {bytes({0}), bytes({1}), bytes({2}), bytes({3})},
         {0xff112233u, 0xff445566u, 0xff778899u, 0xffaabbccu}},
        {"colour map of 4-byte entries", 1, 8, 32, map4,
         {bytes({0}), bytes({1}), bytes({2}), bytes({3})},
         {0x80112233u, 0xff445566u, 0x00778899u, 0x40aabbccu}},
    };
}

// The image, 3 x 2, top row first: A A B / C D D. Stored raw or as packets
// (runs and raw packets, some crossing a row), top row first or bottom row
// first, with or without an image ID.
struct Layout {
    const char* name;
    bool runLength;
    bool topFirst;
    std::string id;
    // A colour map of two 15-bit entries that an image of another type
    // carries unused.
    bool unusedMap = false;
};

std::string storedPixels(const Depth& d, const Layout& layout)
{
    const std::string* p = d.pixel;
    if (!layout.runLength) {
        std::string top = p[0] + p[0] + p[1];
        std::string bottom = p[2] + p[3] + p[3];
        return layout.topFirst ? top + bottom : bottom + top;
    }
    // The packet's first byte holds the count less one, with the top bit set for a run: two equal
    // pixels are 0x81 followed by one pixel.
    auto run = [](int count, const std::string& pixel) { return bytes({0x80 | (count - 1)}) + pixel; };
    auto raw = [](std::initializer_list<std::string> pixels) {
        std::string out = bytes({static_cast<int>(pixels.size()) - 1});
        for (const std::string& pixel : pixels) {
            out += pixel;
        }
        return out;
    };
    // Top row first, the raw packet B C spans the end of the first row, so a reader that restarts
    // its packets at each row fails. Bottom row first, the stored order is C D D A A B and the
    // packets end with the rows.
    return layout.topFirst ? run(2, p[0]) + raw({p[1], p[2]}) + run(2, p[3])
                           : raw({p[2]}) + run(2, p[3]) + run(2, p[0]) + raw({p[1]});
}

} // namespace

TEST(TgaReader, EveryDepthAndLayoutGivesTheSameTexels)
{
    const Layout layouts[] = {
        {"raw, top row first", false, true, ""},
        {"raw, bottom row first", false, false, ""},
        {"run-length, top row first", true, true, ""},
        {"run-length, bottom row first", true, false, ""},
        {"raw with an image ID", false, false, "made here"},
        {"run-length with an image ID", true, true, "id"},
        {"raw with an unused colour map", false, true, "", true},
        {"run-length with an image ID and an unused colour map", true, false, "id", true},
    };
    for (const Depth& d : depths()) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(d.name) + ", " + layout.name);
            TgaSpec spec;
            // Adding 8 turns a raw type into its run-length counterpart: 1, 2 and 3 become 9, 10
            // and 11.
            spec.type = d.type | (layout.runLength ? 8 : 0);
            spec.width = 3;
            spec.height = 2;
            spec.depth = d.depth;
            // The two values differ in bit 0x20, which marks the top row as stored first.
            spec.descriptor = layout.topFirst ? 0x28 : 0x08;
            spec.id = layout.id;
            spec.map = d.map;
            // Both maps come to four entries, 12 / 3 and 16 / 4. The divisor of 1 keeps a depth
            // without a map from dividing by zero.
            spec.mapLength = static_cast<int>(d.map.size()) / (d.mapEntryBits ? d.mapEntryBits / 8 : 1);
            spec.mapEntryBits = d.mapEntryBits;
            // Depths that have a colour map of their own keep it. For the others, these four bytes
            // lie between the image ID and the pixels, and a reader that does not skip them takes
            // them for pixels.
            if (layout.unusedMap && d.map.empty()) {
                spec.map = bytes({0x1f, 0x7c, 0xe0, 0x03});
                spec.mapLength = 2;
                spec.mapEntryBits = 15;
            }
            spec.data = storedPixels(d, layout);
            Decoded image = decodeTga(buildTga(spec));
            ASSERT_EQ(image.result, ReadResult::Image);
            EXPECT_EQ(image.log, "");
            ASSERT_EQ(image.width, 4);
            ASSERT_EQ(image.height, 2);
            // The column beyond the image is transparent black.
            const std::uint32_t* t = d.texel;
            EXPECT_THAT(image.texels, ElementsAreArray({t[0], t[0], t[1], 0u, t[2], t[3], t[3], 0u}));
        }
    }
}

TEST(TgaReader, BrokenFilesAreLoggedAndGiveNoImage)
{
    const std::string pixel32 = bytes({1, 2, 3, 4});
    auto tga = [](int type, int width, int height, int depth, const std::string& data) {
        TgaSpec spec;
        spec.type = type;
        spec.width = width;
        spec.height = height;
        spec.depth = depth;
        spec.data = data;
        return buildTga(spec);
    };
    TgaSpec idPastTheEnd;
    idPastTheEnd.id = "an image ID";
    std::string idCut = buildTga(idPastTheEnd);
    // The header takes 18 bytes and the ID 11, so 29 are needed and the cut falls inside the ID.
    idCut.resize(20);
    TgaSpec mapPastTheEnd;
    mapPastTheEnd.type = 9;
    mapPastTheEnd.depth = 8;
    // 200 entries of 3 bytes after the 18-byte header need 618 bytes, while the 30 bytes given
    // make a file of 48.
    mapPastTheEnd.mapLength = 200;
    mapPastTheEnd.mapEntryBits = 24;
    mapPastTheEnd.map = std::string(30, '\0');

    const std::string invalid = "readTGA : can't read. compressed data is invalid.\n";
    const std::string truncated = "readTGA : can't read. compressed data is invalid. it must be truncated.\n";
    // The file's length and what the part it ends in needs.
    const auto collapsed = [](const char* shortage) {
        return std::string("readTGA : file must be collapsed. it is cut short: ") + shortage + ".\n";
    };
    // The packet cases all use an image of two pixels. 0x82 asks for a run of three, and a raw
    // packet of one followed by a raw packet of two also makes three. 0x81 and 0x01 fit the image
    // but lack pixel bytes, which gives the truncated message instead.
    const struct {
        const char* name;
        std::string file;
        std::string log;
    } cases[] = {
        {"a run past the last pixel", tga(10, 2, 1, 32, bytes({0x82}) + pixel32), invalid},
        {"raw packets past the last pixel", tga(10, 2, 1, 32, bytes({0x00}) + pixel32 + bytes({0x01})), invalid},
        {"a run without its pixel", tga(10, 2, 1, 32, bytes({0x81, 1, 2})), truncated},
        {"a raw packet cut short", tga(10, 2, 1, 32, bytes({0x01}) + pixel32), truncated},
        {"raw pixels cut short", tga(2, 2, 2, 32, pixel32 + pixel32 + pixel32),
         collapsed("30 bytes where the 2 x 2 image of 4 bytes a pixel needs 34")},
        {"a header cut short", tga(2, 1, 1, 32, pixel32).substr(0, 17),
         collapsed("17 bytes where the header needs 18")},
        {"an image ID past the end", idCut,
         collapsed("20 bytes where the header with its image ID and colour map needs 29")},
        {"a colour map past the end", buildTga(mapPastTheEnd),
         collapsed("48 bytes where the header with its image ID and colour map needs 618")},
        {"no image type", tga(0, 1, 1, 32, pixel32), "readTGA : this file contains no image.\n"},
        {"wider than the device allows", tga(2, 4097, 1, 8, std::string(4097, '\0')),
         "readTGA : can't read. the image is larger than the device's largest texture.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded image = decodeTga(c.file);
        EXPECT_EQ(image.result, ReadResult::NoImage);
        EXPECT_EQ(image.log, c.log);
        // This also holds where the first packet is sound and a later one is not, so the packets
        // must be checked before a surface is requested.
        EXPECT_TRUE(image.texels.empty()) << "no level was asked for";
    }
}

TEST(TgaReader, TexelsTheFileLeavesOpenAreZero)
{
    // Run-length data that ends one pixel early.
    TgaSpec shortRuns;
    shortRuns.type = 10;
    shortRuns.width = 2;
    // The data stops exactly between two packets, which is accepted; a file that stops inside a
    // packet is refused in the test above.
    shortRuns.data = bytes({0x00, 1, 2, 3, 4});
    Decoded runs = decodeTga(buildTga(shortRuns));
    ASSERT_EQ(runs.result, ReadResult::Image);
    EXPECT_THAT(runs.texels, ElementsAreArray({0x04030201u, 0u}));

    // A depth no conversion lists (40 bits), and colour-map entries of 16
    // bits: the image is made, with no texel written, and the log says so.
    TgaSpec unlisted;
    unlisted.depth = 40;
    // Five bytes are one whole 40-bit pixel, so the file is not short and the depth alone decides
    // the outcome.
    unlisted.data = bytes({1, 2, 3, 4, 5});
    TgaSpec map16;
    map16.type = 1;
    map16.depth = 8;
    map16.mapLength = 1;
    map16.mapEntryBits = 16;
    map16.map = bytes({0xff, 0xff});
    map16.data = bytes({0});
    const std::pair<TgaSpec, std::string> cases[] = {
        {unlisted, "readTGA : the pixel depth 40 is none of 8, 16, 24 and 32; the image stays transparent.\n"},
        {map16, "readTGA : colour-map entries of 16 bits are none of 24 and 32; the image stays transparent.\n"},
    };
    for (const auto& [spec, log] : cases) {
        Decoded image = decodeTga(buildTga(spec));
        ASSERT_EQ(image.result, ReadResult::Image);
        // Zero rather than kUnwritten: the surface is cleared even when no pixel is converted.
        EXPECT_THAT(image.texels, ElementsAreArray({0u}));
        EXPECT_EQ(image.log, log);
    }

    // An image type no reader step names is read by its depth, and said.
    TgaSpec unknown;
    unknown.type = 4;
    unknown.data = bytes({1, 2, 3, 4});
    Decoded image = decodeTga(buildTga(unknown));
    ASSERT_EQ(image.result, ReadResult::Image);
    EXPECT_THAT(image.texels, ElementsAreArray({0x04030201u}));
    EXPECT_EQ(image.log, "readTGA : the image type 4 is unknown; its pixels are read by their depth.\n");
}

// Two pixels of a one-entry colour map, the second naming entry 1.
std::string paletteIndexPastTheMap()
{
    TgaSpec spec;
    spec.type = 1;
    spec.depth = 8;
    spec.width = 2;
    spec.mapLength = 1;
    spec.mapEntryBits = 24;
    spec.map = bytes({1, 2, 3});
    // Index 0 is valid and comes first, so the error is met in the middle of the pixels.
    spec.data = bytes({0, 1});
    return buildTga(spec);
}

TEST(TgaReader, APaletteIndexBeyondTheMapIsReported)
{
    // The reader itself just returns a code; it is Texture::create that ends the program, as the
    // next test shows.
    EXPECT_EQ(decodeTga(paletteIndexPastTheMap()).result, ReadResult::PaletteIndexOutOfRange);
}

using TgaTexture = RecordingTextures;

TEST_F(TgaTexture, APaletteIndexBeyondTheMapStopsTheProgram)
{
    std::string file = paletteIndexPastTheMap();
    mLog.text(); // a death test reads standard error itself
    // The exit happens in the child process of the death test, so the fixture's tear-down still
    // runs here.
    EXPECT_EXIT(Tarvik::Graphics::Texture::create(file.data(), static_cast<int>(file.size())),
                testing::ExitedWithCode(Tarvik::kAssertionExitCode), "range error\\.");
}

TEST_F(TgaTexture, ALargeImageGrowsToPowersOfTwoWithItsMipChain)
{
    TgaSpec spec;
    spec.width = 100;
    spec.height = 50;
    spec.depth = 24;
    // Rows are stored bottom first. Flipping them within the grown height of 64 instead of the
    // image's 50 would put the padding at the top and fail the loop below.
    spec.descriptor = 0;
    spec.data.assign(100 * 50 * 3, '\x7f');
    std::string file = buildTga(spec);
    Tarvik::Graphics::Texture texture = Tarvik::Graphics::Texture::create(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(texture.isReady());
    EXPECT_EQ(texture.width(), 128);
    EXPECT_EQ(texture.height(), 64);
    EXPECT_THAT(gRecorder->calls(), testing::Contains(testing::StartsWith("CreateTexture 128x64 7 -> ")));

    // level() drops the pitch, so rows follow each other without gaps and a texel is found at y *
    // width + x.
    std::vector<std::uint32_t> top = level(texture, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            std::uint32_t expected = x < 100 && y < 50 ? 0xff7f7f7fu : 0u;
            ASSERT_EQ(top[static_cast<std::size_t>(y) * 128 + x], expected) << x << ", " << y;
        }
    }
    // Level 2 at (24, 12) is the first to average image and padding: two
    // texels of each, so (2 x 0x7f + 2) / 4 per colour and (2 x 255 + 2) / 4
    // alpha.
    EXPECT_EQ(level(texture, 1)[24 * 64 + 49], 0xff7f7f7fu);
    // It covers columns 48 and 49 and rows 24 and 25 of level 1. Row 24 is image; row 25 comes
    // from rows 50 and 51 of level 0, which are padding. The sums are 256 / 4 = 0x40 and 512 / 4 =
    // 0x80, where dropping the rounding 2 would give 0x3f and 0x7f.
    EXPECT_EQ(level(texture, 2)[12 * 32 + 24], 0x80404040u);
    // The seventh and last level is 2 x 1, since the chain ends once the shorter side reaches 1.
    EXPECT_EQ(level(texture, 6).size(), 2u);
}
