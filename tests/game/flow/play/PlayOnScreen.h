#pragma once

#include "OnScreen.h"
#include "PlayDocuments.h"

#include <gtest/gtest.h>

#include <memory>

// A new game's windows and boxes on the OpenGL device of SDL's offscreen
// driver, with the demo game's system pictures read from the data tree and
// the game's documents served from memory (installDocuments, the play state
// tests' own by default).
class PlayOnScreen : public DataTreeOnScreen {
protected:
    void prepareScreen() override
    {
        loadSystemPictures();
        installDocuments();
        state = std::make_unique<PlayState>();
    }

    void TearDown() override
    {
        state.reset();
        PlayDocuments::uninstall();
        DataTreeOnScreen::TearDown();
    }

    virtual void installDocuments()
    {
        PlayDocuments::install("int progress; int energy; int score; int battleCount; int winCount; int clear;"
                               " int loop; str BGM;",
                               "site{ name クルメラ; file w/town; BGM 町; position 1; save 1; encounter{ none; } }",
                               "");
    }

    std::unique_ptr<PlayState> state;
};
