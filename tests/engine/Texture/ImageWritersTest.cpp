/*
 * Compares the BMP, TGA and DDS encoders byte for byte with files spelled out by hand, then reads
 * TGA and DDS output back through the readers. The last two tests cover writeImageFile, which
 * picks an encoder by the file name and leaves the writing to the file manager's thread, so they
 * wait for files to appear or check that none does.
 */
#include "ImageBuilders.h"
#include "ImageFiles.h"
#include "TextureFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TextureTest;
using Tarvik::Graphics::encodeBmp;
using Tarvik::Graphics::encodeDds;
using Tarvik::Graphics::encodeTga;

namespace {

// A string can be cut with substr and compared directly with what bytes() builds.
std::string text(const std::vector<unsigned char>& file)
{
    return std::string(file.begin(), file.end());
}

// Two rows of two pixels, each row followed by a third word the writers skip
// (a pitch of 12 bytes); the high bytes are the pixels' unused X.
const std::uint32_t kPixels[] = {0x01112233u, 0x02445566u, 0xdeadbeefu, 0x03778899u, 0x04aabbccu, 0xdeadbeefu};

} // namespace

TEST(ImageWriters, BmpOfTwoByOne)
{
    const std::uint32_t pixels[] = {0x00112233u, 0x00445566u};
    // 62 is the file size and 54 the offset of the pixels: 14 + 40 bytes of headers, then one row
    // of 2 * 3 bytes padded to 8.
    std::string expected = bytes({'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0});
    expected += bytes({40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0});
    expected += std::string(16, '\0');
    expected += bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0});
    EXPECT_EQ(text(encodeBmp(2, 1, 8, pixels)), expected);
}

TEST(ImageWriters, BmpRowsGoBottomUpByThePitch)
{
    std::string file = text(encodeBmp(2, 2, 12, kPixels));
    ASSERT_EQ(file.size(), 54u + 2 * 8);
    // The second source row comes first, and each row ends in two zero bytes. A writer that
    // ignored the pitch would let 0xdeadbeef into the output.
    EXPECT_EQ(file.substr(54), bytes({0x99, 0x88, 0x77, 0xcc, 0xbb, 0xaa, 0, 0, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44,
                                      0, 0}));
}

TEST(ImageWriters, TgaIsTwentyFourBitTopDownWithTheFooter)
{
    // Rows are not padded in a TGA, so the pixels take 2 * 2 * 3 = 12 bytes between the 18-byte
    // header and the 26-byte footer.
    std::string expected = bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20});
    expected += bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xcc, 0xbb, 0xaa});
    // The closing zero is added by hand, because appending a literal leaves out its terminator.
    expected += std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
    std::string file = text(encodeTga(2, 2, 12, kPixels, false));
    EXPECT_EQ(file.size(), 44u + 2 * 2 * 3);
    EXPECT_EQ(file, expected);
    // With alpha: 32 bits, descriptor 0x28, the fourth byte kept.
    std::string withAlpha = text(encodeTga(1, 1, 4, kPixels, true));
    EXPECT_EQ(withAlpha.substr(16, 2), bytes({32, 0x28}));
    EXPECT_EQ(withAlpha.substr(18, 4), bytes({0x33, 0x22, 0x11, 0x01}));
}

TEST(ImageWriters, DdsHeaderAndOpaquePixels)
{
    std::string expected = "DDS ";
    for (std::uint32_t word : {124u, 0x1007u, 2u, 2u}) {
        putInt(&expected, word);
    }
    // The mark and four words make 20 bytes, so zeros run up to the pixel format at 76. Its nine
    // words end at 112, and zeros fill the rest of the 128.
    expected += std::string(76 - 20, '\0');
    for (std::uint32_t word : {32u, 0x41u, 0u, 32u, 0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u, 0x1002u}) {
        putInt(&expected, word);
    }
    expected += std::string(128 - 112, '\0');
    // Without alpha the unused high byte of each pixel is replaced by 0xff; with it, as in the
    // last check, the 0x01 stays.
    expected += bytes({0x33, 0x22, 0x11, 0xff, 0x66, 0x55, 0x44, 0xff, 0x99, 0x88, 0x77, 0xff, 0xcc, 0xbb, 0xaa, 0xff});
    EXPECT_EQ(text(encodeDds(2, 2, 12, kPixels, false)), expected);
    EXPECT_EQ(text(encodeDds(1, 1, 4, kPixels, true)).substr(128), bytes({0x33, 0x22, 0x11, 0x01}));
}

TEST(ImageWriters, TheWrittenFilesReadBackAsTextures)
{
    std::vector<unsigned char> tga = encodeTga(2, 2, 12, kPixels, true);
    std::vector<unsigned char> dds = encodeDds(2, 2, 12, kPixels, true);
    for (const auto* file : {&tga, &dds}) {
        Tarvik::Graphics::MemorySurfaceSource target;
        Log log;
        Tarvik::Graphics::ReadResult result =
            file == &tga ? Tarvik::Graphics::readTga(file->data(), file->size(), 4096, target)
                         : Tarvik::Graphics::readDds(file->data(), file->size(), 4096, target);
        ASSERT_EQ(result, Tarvik::Graphics::ReadResult::Image);
        // Both sides are powers of two, so the surface gains no padding texels and must equal the
        // four pixels. The words at 2 and 5 lie beyond the row width and are gone.
        EXPECT_EQ(target.texels, (std::vector<std::uint32_t>{kPixels[0], kPixels[1], kPixels[3], kPixels[4]}));
    }
}

TEST(ImageWriters, TheNameChoosesTheWriterAndTheLoadThreadWrites)
{
    Log log;
    // Provides the running file manager that writeImageFile needs; the test after this one shows
    // what happens without it.
    FileFolder folder;
    const std::uint32_t pixels[] = {0x00112233u, 0x00445566u};
    Tarvik::Graphics::writeImageFile("shot.png", 2, 1, 8, pixels);
    Tarvik::Graphics::writeImageFile("g", 2, 1, 8, pixels);
    // Mixed case in these names checks that the extension is matched without regard to case.
    Tarvik::Graphics::writeImageFile("SHOT.Bmp", 2, 1, 8, pixels);
    Tarvik::Graphics::writeImageFile("shot.TGA", 2, 1, 8, pixels);
    Tarvik::Graphics::writeImageFile("shot.dds", 2, 1, 8, pixels);
    // The writing happens on another thread, so the file may not exist yet when writeImageFile
    // returns.
    EXPECT_EQ(FileFolder::waitForFile("SHOT.Bmp"), text(encodeBmp(2, 1, 8, pixels)));
    EXPECT_EQ(FileFolder::waitForFile("shot.TGA"), text(encodeTga(2, 1, 8, pixels, false)));
    EXPECT_EQ(FileFolder::waitForFile("shot.dds"), text(encodeDds(2, 1, 8, pixels, false)));
    // Writes run in order, so the names without a writer would be there by now.
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
    EXPECT_FALSE(std::filesystem::exists("g"));
}

TEST(ImageWriters, WithoutAFileManagerThePictureIsLoggedAndDropped)
{
    Log log;
    const std::uint32_t pixel = 0;
    // With no FileFolder in this test there is no thread to take the write, so the call has to
    // give up at once and log the name.
    Tarvik::Graphics::writeImageFile("lost.bmp", 1, 1, 4, &pixel);
    EXPECT_EQ(log.text(), "writeImageFile : can't write lost.bmp. no file manager is running.\n");
    EXPECT_FALSE(std::filesystem::exists("lost.bmp"));
}
