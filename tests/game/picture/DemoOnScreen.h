#pragma once

#include "OnScreen.h"

#include "DemoServices.h"

#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

// The picture manager on the offscreen OpenGL device over the demo game's
// built data tree (TARVIK_DATA_TREE): the working directory is the tree while
// a test runs, with the demo's database and what it stands on, and no fade.
class DemoOnScreen : public PictureOnScreen {
protected:
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        mPrevious = here;
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        start(kScreenWidth, kScreenHeight);
        Picture::Manager::instance()->setFade(0);
        createDemoServices();
    }

    void TearDown() override
    {
        destroyDemoServices();
        PictureOnScreen::TearDown();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

    static constexpr int kScreenWidth = 400;
    static constexpr int kScreenHeight = 300;

private:
    std::string mPrevious;
};
