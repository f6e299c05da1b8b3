/*
 * Tests DDS decoding at two levels. The DdsReader tests hand built files to readDds through
 * decodeDds, which gathers the result, the texels and the log text for comparison with a table.
 * The MemoryTexture tests go through Texture::create with bytes in memory, where the first bytes
 * pick the DDS or TGA reader, and look at the finished levels, the recorded device calls and the
 * log.
 */
#include "ImageBuilders.h"
#include "ImageFiles.h"
#include "TextureFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace TextureTest;
using Tarvik::Graphics::MemorySurfaceSource;
using Tarvik::Graphics::ReadResult;
using Tarvik::Graphics::readDds;
using Tarvik::Graphics::Texture;
using testing::ElementsAreArray;

namespace {

struct Decoded {
    ReadResult result;
    std::vector<std::uint32_t> texels;
    std::string log;
};

Decoded decodeDds(const std::string& file)
{
    // Has to exist before readDds runs, so that it catches what the reader reports.
    Log log;
    MemorySurfaceSource target;
    // A start value other than 0 shows that the zeros expected below come from the reader, not
    // from a surface that was blank to begin with.
    target.initialTexel = 0xdeadbeefu;
    Decoded out;
    // 4096 is the largest side allowed, which the case with 4097 rows exceeds by one.
    out.result = readDds(reinterpret_cast<const unsigned char*>(file.data()), file.size(), 4096, target);
    out.texels = target.texels;
    out.log = log.text();
    return out;
}

} // namespace

TEST(DdsReader, DepthsAndAlphaMasks)
{
    // Stored as blue, green, red, alpha, so 0x33, 0x22, 0x11, 0x80 reads as the texel 0x80112233.
    const std::string bgra = bytes({0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0x00});
    const struct {
        const char* name;
        std::string file;
        // Texels of the whole surface, whose sides are powers of two: an image 3 wide fills a
        // surface 4 wide, and the fourth texel is 0.
        std::vector<std::uint32_t> texels;
    } cases[] = {
        {"32-bit with alpha", buildDds(2, 1, 32, 0xff000000u, bgra), {0x80112233u, 0x00445566u}},
        {"32-bit with alpha mask 0 is opaque", buildDds(2, 1, 32, 0, bgra), {0xff112233u, 0xff445566u}},
        // Rows of 3 x 3 bytes padded to 12; the row below the image is 0.
        {"24-bit rows padded to 4 bytes",
         buildDds(3, 1, 24, 0, bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0})),
         {0xff030201u, 0xff060504u, 0xff090807u, 0u}},
        {"8-bit alpha on white", buildDds(1, 2, 8, 0, bytes({0x40, 0, 0, 0, 0xc0, 0, 0, 0})),
         {0x40ffffffu, 0xc0ffffffu}},
        {"16-bit is not converted", buildDds(2, 1, 16, 0, bytes({1, 2, 3, 4})), {0u, 0u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded image = decodeDds(c.file);
        // The 16-bit file counts as an image too: it yields a surface of zeros and no message.
        ASSERT_EQ(image.result, ReadResult::Image);
        EXPECT_THAT(image.texels, ElementsAreArray(c.texels));
        EXPECT_EQ(image.log, "");
    }
}

TEST(DdsReader, ShortOrOversizedFilesGiveNoImage)
{
    // Each short file lacks exactly one byte: 127 of the 128 header bytes, 15 of 2 * 2 * 4, and 3
    // of a 24-bit row padded to 4. The 4097 rows of the last case are all present, so only the
    // size limit can refuse it, and it is the one case that logs.
    const struct {
        const char* name;
        std::string file;
        std::string log;
    } cases[] = {
        {"a header cut short", buildDds(1, 1, 32, 0, "").substr(0, 127), ""},
        {"rows cut short", buildDds(2, 2, 32, 0, std::string(15, '\0')), ""},
        {"padding of the last row cut short", buildDds(1, 1, 24, 0, std::string(3, '\0')), ""},
        // 2^32 - 1 rows of 2^34 - 4 bytes: the product wraps in 64 bits.
        {"a size beyond 64 bits", buildDds(0xffffffffu, 0xffffffffu, 32, 0, std::string(64, '\0')), ""},
        {"taller than the device allows", buildDds(1, 4097, 8, 0, std::string(4 * 4097, '\0')),
         "readDDS : can't read. the image is larger than the device's largest texture.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded image = decodeDds(c.file);
        EXPECT_EQ(image.result, ReadResult::NoImage);
        // A refused file leaves the target without texels, not with a surface full of the initial
        // value.
        EXPECT_TRUE(image.texels.empty());
        EXPECT_EQ(image.log, c.log);
    }
}

using MemoryTexture = RecordingTextures;

TEST_F(MemoryTexture, TheFirstBytesChooseTheReader)
{
    // The two images have swapped sides, 3 x 5 and 5 x 3, so the rounded sizes 4 x 8 and 8 x 4
    // tell which file each texture came from.
    std::string dds = buildDds(3, 5, 32, 0, std::string(3 * 5 * 4, '\x10'));
    TgaSpec spec;
    spec.width = 5;
    spec.height = 3;
    spec.data = std::string(5 * 3 * 4, '\x10');
    std::string tga = buildTga(spec);
    Texture fromDds = Texture::create(dds.data(), static_cast<int>(dds.size()));
    Texture fromTga = Texture::create(tga.data(), static_cast<int>(tga.size()));
    EXPECT_EQ(fromDds.width(), 4);
    EXPECT_EQ(fromDds.height(), 8);
    EXPECT_EQ(fromTga.width(), 8);
    EXPECT_EQ(fromTga.height(), 4);
    // The same pixel bytes differ in alpha: the DDS has alpha mask 0 and becomes opaque, while the
    // 32-bit TGA keeps its 0x10.
    EXPECT_EQ(level(fromDds, 0)[0], 0xff101010u);
    EXPECT_EQ(level(fromTga, 0)[0], 0x10101010u);
    // The chain reached the last level: 1 x 2 of the DDS, averages of 0x10
    // and the padding's zeros.
    EXPECT_EQ(level(fromDds, 2).size(), 2u);
    EXPECT_EQ(mLog.text(), "");
}

TEST_F(MemoryTexture, BrokenDataLeavesTheTextureWithoutImage)
{
    // Two bytes cannot hold the "DDS " mark, so this data falls to the TGA reader, as the empty
    // input does, and both messages below are that reader's.
    Texture garbage = Texture::create("DD", 2);
    Texture nothing = Texture::create(nullptr, 0);
    // Ready means that loading is over, not that there is an image; a width of 0 tells the two
    // apart.
    EXPECT_TRUE(garbage.isReady());
    EXPECT_EQ(garbage.width(), 0);
    EXPECT_EQ(nothing.height(), 0);
    EXPECT_EQ(garbage.impl()->deviceTexture(), nullptr);
    EXPECT_TRUE(gRecorder->calls().empty());
    EXPECT_EQ(mLog.text(), "readTGA : file must be collapsed. it is cut short: 2 bytes where the header needs 18.\n"
                           "readTGA : file must be collapsed. it is cut short: 0 bytes where the header needs 18.\n");
}
