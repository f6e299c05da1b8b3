#pragma once

#include "interface/gui/NumberPictures.h"
#include "interface/sound/SoundEffectList.h"

#include "picture/container/Container.h"

// The pictures and sounds of the 2-D interface, loaded once at start from
// "src/system/": wall, cursor, window frame (nine batches), flat rectangle,
// gauge, the damage digits and the system sound effects. A global
// singleton; main thread only.
class SystemPictures {
public:
    static constexpr const char* kSoundPath = "src/system/systemsound.txt";

    // Loads everything; nothing when the pictures exist already.
    static void create();
    // Null before create and after destroy.
    static SystemPictures* instance();
    static void destroy();

    SystemPictures(const SystemPictures&) = delete;
    SystemPictures& operator=(const SystemPictures&) = delete;

    Picture::Container& wall() { return mWall; }
    Picture::Container& cursor() { return mCursor; }
    Picture::Container& frame() { return mFrame; }
    Picture::Container& rect() { return mRect; }
    Picture::Container& gauge() { return mGauge; }
    const NumberPictures& numbers() const { return mNumbers; }
    SoundEffectList& sounds() { return mSounds; }

private:
    SystemPictures();
    ~SystemPictures() = default;

    Picture::Container mWall;
    Picture::Container mCursor;
    Picture::Container mFrame;
    Picture::Container mRect;
    Picture::Container mGauge;
    NumberPictures mNumbers;
    SoundEffectList mSounds;
};
