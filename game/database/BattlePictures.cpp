/*
 * Pairs each lazy picture with its document by position. The constructor hands out the paths
 * without loading anything, load fills the immediate members, and find and release work on the
 * lazy slots alone.
 */
#include "database/BattlePictures.h"

#include <cstring>

namespace {

// The documents of the lazy pictures, in the order of their words.
constexpr const char* kLazyPaths[Database::BattlePictures::kLazyCount] = {
    "src/picture/battle/status.txt",
    "src/picture/battle/状態異常.txt",
    "src/picture/battle/チャージ.txt",
    "src/picture/battle/ケルノム.txt",
    "src/picture/battle/麻痺.txt",
    "src/picture/battle/暗闇.txt",
    "src/picture/battle/毒.txt",
    "src/picture/battle/発狂.txt",
    "src/picture/battle/呪い.txt",
    "src/picture/battle/反動.txt",
    "src/picture/battle/ザフィル.txt",
    "src/picture/battle/ポルカネ.txt",
    "src/picture/battle/スペル.txt",
    "src/picture/battle/caution.txt",
    "src/picture/animation/common/hit.txt",
    "src/picture/animation/common/hitparticle.txt",
    "src/picture/animation/common/土煙.txt",
    "src/picture/animation/common/炎.txt",
};

} // namespace

Database::BattlePictures::BattlePictures()
{
    // Slot i gets path i while find matches word i, so both arrays must change together: "hit" is
    // entry 14 in each. A shifted entry would bring up another word's picture.
    for (int32_t i = 0; i < kLazyCount; ++i) {
        mLazy[i].path = kLazyPaths[i];
    }
}

void Database::BattlePictures::load()
{
    mTechniques.load(kTechniquePath);
    mArts.load(kArtPath);
    mDestroy.load(kDestroyPath);
    mSoundList.load(kSoundListPath);
    mSoundEffects.load(kSoundEffectPath);
}

Database::LazyPicture* Database::BattlePictures::find(const char* word)
{
    for (int32_t i = 0; i < kLazyCount; ++i) {
        // strcmp must not be given a null pointer, so a null word is compared as an empty one.
        if (std::strcmp(kLazyWords[i], word ? word : "") == 0) {
            return &mLazy[i];
        }
    }
    return nullptr;
}

void Database::BattlePictures::release()
{
    for (LazyPicture& picture : mLazy) {
        picture.release();
    }
}
