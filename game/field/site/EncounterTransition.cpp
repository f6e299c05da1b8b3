/*
 * Counts the frames that lead into a battle, setting music, camera and fade at fixed counts, and
 * owns the battle until the play state gets it. Without a picture manager the visual part is
 * skipped, but the count and the handover go on.
 */
#include "field/site/EncounterTransition.h"

#include "database/BattlePictures.h"
#include "field/site/FieldSite.h"
#include "flow/play/PlayState.h"
#include "interface/music/BGM.h"
#include "interface/sound/SoundEffect.h"
#include "picture/manager/Manager.h"

EncounterTransition::EncounterTransition(FieldSite* owner, PlayModes::Battle* battle)
    : mOwner(owner), mBattle(battle)
{
}

EncounterTransition::~EncounterTransition()
{
    delete mBattle;
}

// Not to be called again after true: the counter stays at 90, so another step would hand over a
// null battle.
bool EncounterTransition::step()
{
    Picture::Manager* pictures = Picture::Manager::instance();
    Picture::Camera* camera = pictures ? &pictures->camera() : nullptr;
    if (camera) {
        camera->elevation.setTarget(80.0f);
    }
    if (mCounter == 0) {
        if (BGM* music = BGM::instance()) {
            music->play("");
        }
        if (camera) {
            camera->fieldOfViewScale.setTarget(0.75f);
        }
        // A sound list without the effect only leaves the moment silent.
        if (SoundEffect* sound = Database::instance()->battlePictures().soundEffects().find(kSoundName)) {
            sound->play(0, false);
        }
    }
    if (mCounter > 30 && camera) {
        camera->fieldOfViewScale.setTarget(5.0f);
    }
    if (mCounter == kFadeFrame && pictures) {
        pictures->fadeTo(255);
    }
    if (mCounter == kFrames) {
        PlayModes::Battle* battle = mBattle;
        // Let go before the handover, so that the destructor cannot delete a battle the play state
        // now has.
        mBattle = nullptr;
        mOwner->playState().setBattle(battle);
        return true;
    }
    ++mCounter;
    return false;
}
