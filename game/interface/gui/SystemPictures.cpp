#include "interface/gui/SystemPictures.h"

#include <initializer_list>

namespace {

SystemPictures* gSystemPictures = nullptr;

} // namespace

SystemPictures::SystemPictures() : mNumbers("src/system/number.txt")
{
    // Scaled on screen, a picture that repeated its texture would show a
    // line of its opposite edge along each edge.
    for (Picture::Container* pictures : {&mWall, &mCursor, &mFrame, &mRect, &mGauge}) {
        pictures->setClampTextures(true);
    }
    mWall.load("src/system/wall.txt");
    mCursor.load("src/system/cursor.txt");
    mFrame.load("src/system/frame.txt");
    mRect.load("src/system/rect.txt");
    mGauge.load("src/system/gauge.txt");
    mSounds.load(kSoundPath);
}

void SystemPictures::create()
{
    if (!gSystemPictures) {
        gSystemPictures = new SystemPictures();
    }
}

SystemPictures* SystemPictures::instance()
{
    return gSystemPictures;
}

void SystemPictures::destroy()
{
    delete gSystemPictures;
    gSystemPictures = nullptr;
}
