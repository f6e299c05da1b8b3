#pragma once

#include "OnScreen.h"
#include "PlayDocuments.h"

#include "foundation/files/ResourceCache.h"
#include "interface/gui/SystemPictures.h"
#include "picture/manager/Manager.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

// A new game's windows and boxes on the OpenGL device of SDL's offscreen
// driver, with the demo game's system pictures read from the data tree and
// the game's documents served from memory (installDocuments, the play state
// tests' own by default).
class PlayOnScreen : public PictureOnScreen {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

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
        installDocuments();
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

    virtual void installDocuments()
    {
        PlayDocuments::install("int progress; int energy; int score; int battleCount; int winCount; int clear;"
                               " int loop; str BGM;",
                               "site{ name クルメラ; file w/town; BGM 町; position 1; save 1; encounter{ none; } }",
                               "");
    }

    std::unique_ptr<PlayState> state;

private:
    std::string mPrevious;
};
