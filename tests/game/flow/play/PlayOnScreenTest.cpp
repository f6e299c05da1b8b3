#include "OnScreen.h"
#include "PlayDocuments.h"

#include "foundation/database/ToolTable.h"
#include "foundation/files/ResourceCache.h"
#include "interface/gui/SystemPictures.h"
#include "picture/manager/Manager.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The reference holds the screen shrunk by this factor.
constexpr int kBlock = 4;
constexpr int kTolerance = 24;
// Glyphs rasterised a little differently may move a few blocks; a missing
// line of small text moves about 50 channels.
constexpr int kAllowed = 20;

// The play state's windows and boxes on the OpenGL device of SDL's
// offscreen driver, with the demo game's system pictures.
class PlayOnScreen : public PictureOnScreen {
protected:
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        mPrevious = here;
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        start(kWidth, kHeight);
        Picture::Manager::instance()->setFade(0);
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        ResourceCache::create();
        SystemPictures::create();
        SystemPictures& pictures = *SystemPictures::instance();
        pictures.frame().findTexture("frame")->waitReady();
        pictures.gauge().findTexture("gauge")->waitReady();
        pictures.cursor().findTexture("cursor")->waitReady();
        // The pictures are read; the game's documents come from memory.
        PlayDocuments::install("int progress; int energy; int score; int battleCount; int winCount; int clear;"
                               " int loop; str BGM;",
                               "site{ name クルメラ; file w/town; BGM 町; position 1; save 1; encounter{ none; } }",
                               "");
        state = std::make_unique<PlayState>();
    }

    void TearDown() override
    {
        state.reset();
        PlayDocuments::uninstall();
        SystemPictures::destroy();
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        PictureOnScreen::TearDown();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

    std::unique_ptr<PlayState> state;

private:
    std::string mPrevious;
};

// A gains window in the middle; above it the energy box of a drain at 35 %
// and the current energy, spent below 0, with its warning; under it the
// record of a second loop (three lines) and the money.
TEST_F(PlayOnScreen, GainsWindowAndTheStatusBoxes)
{
    VariableStore& variables = state->variables();
    variables.integer("progress") = 100;
    variables.integer("energy") = -50;
    variables.integer("loop") = 1;
    variables.integer("battleCount") = 12;
    variables.integer("winCount") = 9;
    variables.integer("score") = 4321;
    GainList& gains = state->gains();
    gains.setCaption("アイテムゲット");
    gains.addMoney(150);
    gains.addItem(Database::instance()->tools().find("薬草"));

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    state->updateMessages();
    state->drawEnergyBox(3500, -390, 290);
    state->drawEnergy(70, 290);
    state->drawRecord(-390, -180);
    state->drawMoney(150, -180);
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    EXPECT_EQ(state->messageCount(), 1);
    expectLooksLike(seen, kWidth / kBlock, kHeight / kBlock, "status-boxes.ppm", kTolerance, kAllowed);
}

} // namespace
