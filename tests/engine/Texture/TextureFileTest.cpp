/*
 * Follows textures created from file names: the load thread fetches the bytes, and isReady decodes
 * them once they have arrived. The fixture adds a FileFolder to the recording device, so tests can
 * write files, hold loading back with its gate and see which device calls were made. The last test
 * needs none of this and checks that empty handles stop the program with a message.
 */
#include "ImageBuilders.h"
#include "TextureFixture.h"

#include "Tarvik/Base/Assert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace TextureTest;
using Tarvik::Graphics::Texture;

namespace {

class TextureFile : public RecordingTextures {
protected:
    FileFolder mFolder;
};

// A complete file of 30 bytes: an 18-byte header and 3 pixels of 4 bytes.
std::string smallTga()
{
    TgaSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.data = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    return buildTga(spec);
}

TEST_F(TextureFile, LoadsOnTheLoadThreadAndDecodesInIsReady)
{
    FileFolder::write("picture.TGA", smallTga());
    // With the gate shut the load cannot finish, so the checks for an unready texture do not
    // depend on timing.
    mFolder.gate->close();
    Texture texture = Texture::create("picture.TGA");
    EXPECT_FALSE(texture.isReady());
    EXPECT_EQ(texture.width(), 0);
    EXPECT_TRUE(gRecorder->calls().empty()) << "nothing is decoded while the file loads";
    mFolder.gate->open();
    ASSERT_TRUE(eventually([&] { return texture.isReady(); }));
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 1);
    // The image is 3 wide and the texture 4, so the last texel is 0.
    EXPECT_EQ(level(texture, 0), (std::vector<std::uint32_t>{0x04030201u, 0x08070605u, 0x0c0b0a09u, 0u}));
    EXPECT_FALSE(static_cast<bool>(texture.impl()->mFile)) << "the file's bytes go once decoded";
}

TEST_F(TextureFile, TheExtensionDecidesWhatIsLoadedAndDecoded)
{
    std::string tga = smallTga();
    std::string dds = buildDds(1, 1, 32, 0, bytes({1, 2, 3, 4}));
    FileFolder::write("a.dds", dds);
    // This file and the next two hold valid TGA bytes, so a width of 0 comes from the name and not
    // from the contents.
    FileFolder::write("b.bmp", tga);
    FileFolder::write("c.png", tga);
    FileFolder::write("tga", tga);
    const struct {
        const char* name;
        bool requested;
        int width;
    } cases[] = {
        {"a.dds", true, 1},
        {"b.bmp", true, 0}, // loaded, but no reader decodes BMP
        {"c.png", false, 0},
        {"tga", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture = Texture::create(c.name);
        // Has to be checked before isReady, which drops the file once it is decoded.
        EXPECT_EQ(static_cast<bool>(texture.impl()->mFile), c.requested);
        ASSERT_TRUE(eventually([&] { return texture.isReady(); }));
        EXPECT_EQ(texture.width(), c.width);
    }
}

TEST_F(TextureFile, AMissingOrBrokenFileLeavesNoImage)
{
    // The header survives the cut, so the reader knows the image size and can report the 18 + 12 =
    // 30 bytes it needs.
    FileFolder::write("broken.tga", smallTga().substr(0, 20));
    // A missing file must not end the test program. The setting is global, so it is restored, but
    // only after both loads are over.
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    Texture missing = Texture::create("missing.tga");
    Texture broken = Texture::create("broken.tga");
    // The broken file is asked about only once the missing one is ready, which keeps the two log
    // lines in a fixed order.
    EXPECT_TRUE(eventually([&] { return missing.isReady() && broken.isReady(); }));
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    EXPECT_EQ(missing.width(), 0);
    EXPECT_EQ(broken.height(), 0);
    EXPECT_EQ(missing.impl()->deviceTexture(), nullptr);
    EXPECT_EQ(mLog.text(), "FileIO : can't open file! ( missing.tga )\n"
                           "readTGA : file must be collapsed. it is cut short: 20 bytes where the 3 x 1 image of 4 "
                           "bytes a pixel needs 30.\n");
}

TEST(EmptyTexture, EveryQueryStopsWithACheckThatNamesIt)
{
    const struct {
        const char* message;
        std::function<void(Texture&)> call;
    } cases[] = {
        {"Texture::isReady : the handle is empty", [](Texture& t) { t.isReady(); }},
        {"Texture::width : the handle is empty", [](Texture& t) { (void)t.width(); }},
        {"Texture::height : the handle is empty", [](Texture& t) { (void)t.height(); }},
        {"Texture::lock : the texture has no image",
         [](Texture& t) {
             unsigned* pixels = nullptr;
             int pitch = 0;
             t.lock(&pixels, &pitch, 0, 0, 1, 1);
         }},
    };
    for (const auto& c : cases) {
        Texture empty;
        // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
        // the message is looked for in the child's error output.
        EXPECT_EXIT(c.call(empty), testing::ExitedWithCode(Tarvik::kAssertionExitCode), testing::HasSubstr(c.message));
    }
}

} // namespace
