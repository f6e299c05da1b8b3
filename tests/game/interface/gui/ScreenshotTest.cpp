#include "OnScreen.h"

#include "interface/gui/Gui.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/FaceManager.h"
#include "interface/talk/TalkWindow.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Graphics/Manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The interface on the OpenGL device of SDL's offscreen driver, with the
// demo game's system pictures and faces; a frame's back buffer is read
// before it is presented.
class InterfaceOnScreen : public DataTreeOnScreen {
protected:
    void prepareScreen() override
    {
        loadSystemPictures();
        FaceManager::create();
        // Drawn only once loaded.
        for (const char* name : {"アルト", "マリカ"}) {
            FaceManager& faces = *FaceManager::instance();
            faces.faceTexture(faces.find(name))->waitReady();
        }
    }
    void TearDown() override
    {
        FaceManager::destroy();
        DataTreeOnScreen::TearDown();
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
        if (read) {
            settleLoads();
        }
        manager->endFrame();
        std::vector<std::uint32_t> pixels;
        if (read) {
            pixels = capture();
        }
        graphics.endDraw();
        return pixels;
    }

    // The frame's picture as the player sees it, shrunk, when asked for.
    template <class Draw>
    std::vector<std::uint32_t> frame(Draw draw, bool read = true)
    {
        std::vector<std::uint32_t> pixels = framePixels(draw, read);
        return pixels.size() == static_cast<std::size_t>(width * height) ? shrunk(pixels, kBlock) : pixels;
    }

    // A glyph rasterised a little differently may move a few blocks: one
    // channel in a hundred.
    void compare(const std::vector<std::uint32_t>& seen, const char* name)
    {
        const int w = width / kBlock;
        const int h = height / kBlock;
        expectLooksLike(seen, w, h, name, kTolerance, w * h * 3 / 100);
    }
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
    const std::vector<std::uint32_t> seen = frame([&menu] {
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
    const std::vector<std::uint32_t> seen = frame([&talk] { talk.draw(); });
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
    const int column = width / 2 + 272 * width / 800;
    auto at = [&](int y) { return pixels[static_cast<std::size_t>(y * width + column)]; };
    int top = 0;
    while (top < height && (at(top) & 0xffffffu) == 0) {
        ++top;
    }
    int bottom = height - 1;
    while (bottom > top && (at(bottom) & 0xffffffu) == 0) {
        --bottom;
    }
    ASSERT_GT(bottom - top, 80) << "the face stands " << top << " to " << bottom;
    EXPECT_EQ(at(top) & 0xffffffu, 0xffffffu) << "the top row carries the bottom row's red";
    EXPECT_EQ(at(bottom) & 0xffffffu, 0xff0000u) << "the bottom row is the picture's own";
}

} // namespace
