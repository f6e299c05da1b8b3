#include "OnScreen.h"

#include "picture/manager/Manager.h"

#include "Tarvik/Graphics/Manager.h"

namespace {

using FadeOnScreen = PictureOnScreen;

// A white left half queued before the fade lies under it: at 128 it shows
// mid grey, the black right half stays black.
TEST_F(FadeOnScreen, HalfFadeDimsWhatWasQueuedBeforeIt)
{
    start(32, 24);
    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    manager->setFade(128);
    graphics.beginDraw();
    manager->addScreenRectangle(0, 0, 400, 600, 0xffffffffu, 0);
    manager->endFrame();
    std::vector<std::uint32_t> pixels = capture();
    graphics.endDraw();
    expectLooksLike(pixels, "fade-half.pgm", 4);
}

} // namespace
