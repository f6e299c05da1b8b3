#include "field/site/FieldPlayer.h"

#include "database/EncounterTable.h"
#include "database/Site.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/gui/GuiPictures.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"
#include "picture/model/Model.h"

#include "Tarvik/Base/DebugStream.h"

namespace {

FieldPlayer::EncounterRoll gEncounterRoll = nullptr;
FieldPlayer::CampMenuMaker gCampMenuMaker = nullptr;
// What is not in the game yet is said once, not on every step.
bool gToldNoRoll = false;
bool gToldNoCamp = false;

// The cell step of each direction button before it is turned to the camera.
constexpr int32_t kButtonSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

} // namespace

namespace FieldPlayer {

Input Input::fromButtons()
{
    Input input;
    input.direction = Buttons::latestDirection();
    input.slow = Buttons::isOn(Buttons::kCancel);
    input.turnDown = Buttons::isRepeated(Buttons::kPagePrevious, kRepeatPeriod);
    input.turnUp = Buttons::isRepeated(Buttons::kPageNext, kRepeatPeriod);
    input.camp = Buttons::isRepeated(Buttons::kSkip, kRepeatPeriod);
    return input;
}

void stepOf(int32_t button, int32_t angle, int32_t& dx, int32_t& dy)
{
    const int32_t turns = GameMath::quadrant(static_cast<float>(30 * angle + 89));
    GameMath::rotateQuarterTurns(dx, dy, kButtonSteps[button & 3][0], kButtonSteps[button & 3][1], turns);
}

int32_t stepFrames(bool slow)
{
    return slow ? kSlowStepFrames : kStepFrames;
}

int32_t saveMode(int32_t mapSaveMode, const Database::Site* site)
{
    if (mapSaveMode != 0) {
        return mapSaveMode;
    }
    return site ? site->save : 0;
}

void setEncounterRoll(EncounterRoll roll)
{
    gEncounterRoll = roll;
}

void setCampMenuMaker(CampMenuMaker maker)
{
    gCampMenuMaker = maker;
}

} // namespace FieldPlayer

void FieldSite::updatePlayer()
{
    updatePlayer(FieldPlayer::Input::fromButtons());
}

void FieldSite::updatePlayer(const FieldPlayer::Input& input)
{
    // Without a player (a map whose scripts removed it) only the camera
    // and the compass go on.
    if (mPlayer) {
        // The player shows through walls, and only there: her own far side
        // never shows through her near side, the face through the hat.
        if (const Picture::Instance* instance = mPlayer->instance(); instance && instance->model()) {
            if (Picture::Manager::instance()) {
                instance->model()->drawSeenThrough(instance->worldState, instance->time());
            }
        }
        if (mPlayer->motion().arrivedNow() && rollEncounter()) {
            return;
        }
        if (!mPlayer->motion().isMoving() && !mPlayer->hasCommands() && input.direction >= 0) {
            int32_t dx = 0;
            int32_t dy = 0;
            FieldPlayer::stepOf(input.direction, mAngle, dx, dy);
            mPlayer->addMove(FieldPlayer::stepFrames(input.slow), dx, dy);
            mPlayer->addDelete();
        }
    }
    if (!mFixAngle) {
        if (input.turnDown) {
            setAngle(mAngle - 1);
        }
        if (input.turnUp) {
            setAngle(mAngle + 1);
        }
    }
    if (input.camp) {
        openCampMenu();
    }
    mCameraTarget = mPlayer;
    mVerticalAngle = static_cast<int32_t>(pitchBase());
    drawCompass();
}

int32_t FieldSite::wrappedAngle(int32_t angle)
{
    return (angle % kAngleSteps + kAngleSteps) % kAngleSteps;
}

void FieldSite::setAngle(int32_t angle)
{
    // An angle that ran on past a turn would overflow the walking direction
    // in the end. Its whole turns go to the camera instead, which shows the
    // same view and eases on from there the way it was going, so that a
    // step past the last angle turns the camera 30 degrees onwards rather
    // than back round the turn.
    const int32_t wrapped = wrappedAngle(angle);
    const int64_t turns = (int64_t(angle) - wrapped) / kAngleSteps;
    if (turns != 0 && Picture::Manager::instance()) {
        Picture::Manager::instance()->camera().azimuth.shift(-360.0f * static_cast<float>(turns));
    }
    mAngle = wrapped;
}

bool FieldSite::rollEncounter()
{
    // A link followed on this arrival has already asked for a map change;
    // a battle begun now would die with the old map when the change clears
    // it, so the step is not rolled.
    if (mTransition.isPending()) {
        return false;
    }
    const EncounterTable* table = encounterTable();
    if (!table) {
        return false;
    }
    if (!gEncounterRoll) {
        if (!gToldNoRoll && table->groups.count() > 0) {
            gToldNoRoll = true;
            gDebugStream << "FieldSite : no encounter roll is registered in this program; steps start no fight" << Tarvik::endl;
        }
        return false;
    }
    return gEncounterRoll(*table, *mPlay);
}

void FieldSite::openCampMenu()
{
    const int32_t mode = FieldPlayer::saveMode(mSaveMode, mSite);
    if (!gCampMenuMaker) {
        if (!gToldNoCamp) {
            gToldNoCamp = true;
            gDebugStream << "FieldSite : no camp menu is registered in this program; the camp key is ignored" << Tarvik::endl;
        }
        return;
    }
    mPlay->setCampMenu(gCampMenuMaker(*mPlay, mode == 2, mode == 1));
}

void FieldSite::drawCompass() const
{
    Picture::Manager* pictures = Picture::Manager::instance();
    GuiPictures* gui = GuiPictures::instance();
    if (!pictures || !gui) {
        return;
    }
    const Picture::Camera& camera = pictures->camera();
    Picture::Transform transform;
    transform.position.set(320.0f, 240.0f, 0.0f);
    transform.rotation.set(camera.elevation.value() - 90.0f, 0.0f, -90.0f - camera.azimuth.value());
    Picture::DrawState state;
    state.setTransform(transform);
    // The compass belongs to the 2-D screen, at its upper right, whatever
    // its document says.
    state.frontEnd = true;
    if (const Picture::Model* cursor = gui->compass().findModel("cursor")) {
        cursor->draw(state, static_cast<float>(mFrame));
    }
    if (const Picture::Model* ring = gui->compass().findModel("ring")) {
        ring->draw(state, 0.0f);
    }
}
