#pragma once

#include "database/Database.h"
#include "database/LazyPicture.h"
#include "foundation/Nml/Document.h"
#include "interface/sound/SoundEffectList.h"
#include "picture/container/Container.h"

#include <cstdint>

// The battle's picture and sound set. Three pictures, the sound list and the
// battle sound effects are loaded with the database; the others load when a
// battle first shows them and are released when it ends.
class Database::BattlePictures {
public:
    // The lazy pictures by their word, in this order.
    static constexpr int32_t kLazyCount = 18;
    static constexpr const char* kLazyWords[kLazyCount] = {
        "status", "状態異常", "チャージ", "ケルノム", "麻痺", "暗闇", "毒", "発狂", "呪い",
        "反動", "ザフィル", "ポルカネ", "スペル", "caution", "hit", "hitparticle", "土煙", "炎",
    };
    static constexpr const char* kSoundListPath = "src/sound/list.txt";
    static constexpr const char* kSoundEffectPath = "src/sound/戦闘.txt";
    static constexpr const char* kTechniquePath = "src/picture/battle/技.txt";
    static constexpr const char* kArtPath = "src/picture/battle/術.txt";
    static constexpr const char* kDestroyPath = "src/picture/battle/destroy.txt";

    BattlePictures();
    BattlePictures(const BattlePictures&) = delete;
    BattlePictures& operator=(const BattlePictures&) = delete;

    // Loads the immediate pictures, the sound list and the battle sound
    // effects; the lazy pictures only know their paths.
    void load();

    // The lazy picture of that word (see kLazyWords), null for any other.
    LazyPicture* find(const char* word);
    LazyPicture& lazyAt(int32_t i) { return mLazy[i]; }

    // 技, 術 and destroy.
    Picture::Container& techniques() { return mTechniques; }
    Picture::Container& arts() { return mArts; }
    Picture::Container& destroy() { return mDestroy; }
    // The sound lists of the skill animations: the root's "folder" and one
    // child per animation name.
    const Nml::Document& soundList() const { return mSoundList; }
    SoundEffectList& soundEffects() { return mSoundEffects; }

    // Every loaded lazy picture is cleared; the immediate ones and the
    // sounds stay.
    void release();

private:
    LazyPicture mLazy[kLazyCount];
    Picture::Container mTechniques;
    Picture::Container mArts;
    Picture::Container mDestroy;
    Nml::Document mSoundList;
    SoundEffectList mSoundEffects;
};
