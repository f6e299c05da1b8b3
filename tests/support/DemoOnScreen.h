#pragma once

#include "DemoServices.h"
#include "OnScreen.h"

// The picture manager on the offscreen OpenGL device over the demo game's
// built data tree, with the demo's database and what it stands on.
class DemoOnScreen : public DataTreeOnScreen {
protected:
    void prepareScreen() override { createDemoServices(); }

    void TearDown() override
    {
        destroyDemoServices();
        DataTreeOnScreen::TearDown();
    }
};
