#include "InterfaceFixture.h"

#include "ManagerImpl.h"

#include "foundation/files/ResourceCache.h"
#include "interface/gui/Gui.h"
#include "interface/gui/SystemPictures.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/FaceManager.h"
#include "interface/talk/TalkWindow.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// References hold the screen shrunk by this factor, each pixel the mean of
// a block: small enough to read, and blind to single glyph pixels.
constexpr int kBlock = 4;
constexpr int kTolerance = 24;

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<int> rgb;
};

Image shrink(const std::vector<std::uint32_t>& pixels)
{
    Image image;
    image.width = kWidth / kBlock;
    image.height = kHeight / kBlock;
    for (int by = 0; by < image.height; ++by) {
        for (int bx = 0; bx < image.width; ++bx) {
            for (int shift : {16, 8, 0}) {
                int sum = 0;
                for (int y = 0; y < kBlock; ++y) {
                    for (int x = 0; x < kBlock; ++x) {
                        const std::uint32_t p = pixels[static_cast<std::size_t>((by * kBlock + y) * kWidth + bx * kBlock + x)];
                        sum += static_cast<int>((p >> shift) & 0xff);
                    }
                }
                image.rgb.push_back(sum / (kBlock * kBlock));
            }
        }
    }
    return image;
}

// A plain-text colour image (PPM "P3").
Image readImage(const std::string& path)
{
    Image image;
    std::ifstream in(path);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> image.width >> image.height >> maximum) || magic != "P3") {
        return {};
    }
    image.rgb.resize(static_cast<std::size_t>(image.width * image.height * 3));
    for (int& v : image.rgb) {
        if (!(in >> v)) {
            return {};
        }
    }
    return image;
}

void writeImage(const std::string& path, const Image& image)
{
    std::ofstream out(path);
    out << "P3\n" << image.width << ' ' << image.height << "\n255\n";
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        out << image.rgb[i] << ((i + 1) % (static_cast<std::size_t>(image.width) * 3) ? ' ' : '\n');
    }
}

// The interface on the OpenGL device of SDL's offscreen driver, with the
// demo game's system pictures and faces; a frame's back buffer is read
// before it is presented.
class InterfaceOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        mPrevious = here;
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        ASSERT_TRUE(window.create("interface", kWidth, kHeight, false, ignoreMessages));
        gDebugStream.create();
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        Tarvik::Graphics::Manager::create(&window, kWidth, kHeight, false, false, false);
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        ResourceCache::create();
        Picture::Manager::create(kWidth, kHeight);
        Picture::Manager::instance()->setFade(0);
        SystemPictures::create();
        FaceManager::create();
        // Drawn only once loaded.
        SystemPictures& pictures = *SystemPictures::instance();
        pictures.frame().findTexture("frame")->waitReady();
        pictures.gauge().findTexture("gauge")->waitReady();
        pictures.cursor().findTexture("cursor")->waitReady();
        for (const char* name : {"アルト", "マリカ"}) {
            FaceManager& faces = *FaceManager::instance();
            faces.faceTexture(faces.find(name))->waitReady();
        }
    }
    void TearDown() override
    {
        FaceManager::destroy();
        SystemPictures::destroy();
        Picture::Manager::destroy();
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        gDebugStream.destroy();
        window.destroy();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

    // One frame drawn by the callback; its back buffer, top row first, when
    // asked for.
    template <class Draw>
    std::vector<std::uint32_t> framePixels(Draw draw, bool read = true)
    {
        Picture::Manager* manager = Picture::Manager::instance();
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        manager->beginFrame();
        draw();
        manager->endFrame();
        std::vector<std::uint32_t> pixels;
        if (read) {
            EXPECT_EQ(Tarvik::Graphics::gManagerImpl->mDevice->readBackBuffer(&pixels), platform::gpu::OK);
            if (pixels.size() != static_cast<std::size_t>(kWidth * kHeight)) {
                ADD_FAILURE() << "no back buffer";
                pixels.clear();
            }
        }
        graphics.endDraw();
        return pixels;
    }

    // The frame's picture as the player sees it when asked for.
    template <class Draw>
    Image frame(Draw draw, bool read = true)
    {
        std::vector<std::uint32_t> pixels = framePixels(draw, read);
        return pixels.empty() ? Image() : shrink(pixels);
    }

    // INTERFACE_WRITE_REFERENCE=1 writes the reference instead (look at it
    // before committing it).
    static void compare(const Image& seen, const char* name)
    {
        const std::string path = std::string(INTERFACE_REFERENCE_DIR) + "/" + name;
        if (std::getenv("INTERFACE_WRITE_REFERENCE")) {
            writeImage(path, seen);
            return;
        }
        const Image reference = readImage(path);
        ASSERT_EQ(reference.width, seen.width) << path;
        ASSERT_EQ(reference.height, seen.height) << path;
        int wrong = 0;
        for (std::size_t i = 0; i < seen.rgb.size(); ++i) {
            wrong += std::abs(seen.rgb[i] - reference.rgb[i]) > kTolerance;
        }
        // A glyph rasterised a little differently may move a few blocks.
        EXPECT_LE(wrong, static_cast<int>(seen.rgb.size() / 100)) << "channels more than " << kTolerance << " away";
    }

    platform::Window window;
    std::string mPrevious;
};

// Three rows in a frame, the cursor on the third, and a gauge under them.
TEST_F(InterfaceOnScreen, MenuWithTheCursorOnTheThirdRow)
{
    MenuWindow menu;
    menu.setTopLeft(-160, 100);
    menu.addItem("はじめから", 1, 0xffc0c0c0u, 2);
    menu.addItem("つづきから", 2, 0xffc0c0c0u, 2);
    menu.addItem("設定", 3, 0xffffff80u, 2);
    menu.setCursorById(3);
    const Image seen = frame([&menu] {
        menu.draw();
        Gui::drawGauge(0.6f, 0xff40c060u, 0xff808080u, -160.f, -40.f, 240.f, 16.f, 0.f);
    });
    compare(seen, "menu.ppm");
}

// The right face speaks, lit; the left one has spoken and dims.
TEST_F(InterfaceOnScreen, TalkLineWithBothFaces)
{
    TalkWindow talk;
    talk.say(0, "マリカ", "こんにちは。");
    talk.say(1, "アルト", "また会えたね。");
    talk.nextLine();
    for (int32_t i = 0; i < 20; ++i) {
        frame([&talk] { talk.draw(); }, false);
    }
    talk.nextLine();
    for (int32_t i = 0; i < 20; ++i) {
        frame([&talk] { talk.draw(); }, false);
    }
    EXPECT_EQ(talk.faceSlot(0).progress(), 0);
    EXPECT_EQ(talk.faceSlot(1).progress(), TalkWindow::FaceSlot::kLit);
    const Image seen = frame([&talk] { talk.draw(); });
    compare(seen, "talk.ppm");
}

// A face is magnified on screen (64 texels to 96 pixels here) with linear
// filtering, so its top row of pixels samples half a texel above the
// picture: clamped, it shows the picture's top row, never a line of its
// bottom row. The face's picture is replaced by white with a red bottom row.
TEST_F(InterfaceOnScreen, AFaceShowsNoLineOfItsBottomRowAlongItsTop)
{
    FaceManager& faces = *FaceManager::instance();
    const Face* face = faces.find("アルト");
    Tarvik::Graphics::Texture texture = faces.faceTexture(face)->engineTexture();
    const int size = texture.width();
    ASSERT_EQ(texture.height(), size);
    unsigned* texels = nullptr;
    int pitch = 0;
    texture.lock(&texels, &pitch, 0, 0, size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            texels[y * (pitch / 4) + x] = y == size - 1 ? 0xffff0000u : 0xffffffffu;
        }
    }
    texture.unlock(&texels);

    const std::vector<std::uint32_t> pixels = framePixels([face] { Face::draw(face, 1, Picture::DrawState()); });
    ASSERT_FALSE(pixels.empty());
    // Down the right face's middle column (272 units right of the centre of
    // the 800-unit screen): its first and last rows on screen.
    const int column = kWidth / 2 + 272 * kWidth / 800;
    auto at = [&](int y) { return pixels[static_cast<std::size_t>(y * kWidth + column)]; };
    int top = 0;
    while (top < kHeight && (at(top) & 0xffffffu) == 0) {
        ++top;
    }
    int bottom = kHeight - 1;
    while (bottom > top && (at(bottom) & 0xffffffu) == 0) {
        --bottom;
    }
    ASSERT_GT(bottom - top, 80) << "the face stands " << top << " to " << bottom;
    EXPECT_EQ(at(top) & 0xffffffu, 0xffffffu) << "the top row carries the bottom row's red";
    EXPECT_EQ(at(bottom) & 0xffffffu, 0xff0000u) << "the bottom row is the picture's own";
}

} // namespace
