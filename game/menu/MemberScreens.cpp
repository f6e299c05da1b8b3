// The two camp screens that begin by choosing a member on the camp's main
// screen: the status and the equipment.

#include "menu/CampMenu.h"
#include "menu/Intermission.h"

#include "flow/play/PlayState.h"

#include "Tarvik/Base/DebugStream.h"

namespace {

Intermission::StatusWindowMaker gStatusWindowMaker = nullptr;
bool gToldNoStatusWindow = false;

// One frame of the member choice on the camp's main screen: once a row is
// decided, the member of the slot under the panel's cursor; true once the
// choice is cancelled.
bool chooseMember(CampMenu& camp, Member*& chosen)
{
    switch (camp.drawMain(true)) {
    case MenuWindow::kDecided: {
        const int32_t slot = camp.partyPanel().cursorId();
        chosen = slot >= 0 && slot < Party::kSlotCount ? camp.playState().party().slot(slot).member : nullptr;
        return false;
    }
    case MenuWindow::kCancelled:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace Intermission {

void setStatusWindowMaker(StatusWindowMaker maker)
{
    gStatusWindowMaker = maker;
}

int32_t Status::update(PlayState&)
{
    if (mStatusWindow.isSet()) {
        if (mStatusWindow->update()) {
            mStatusWindow.reset();
            mMember = nullptr;
        }
        return 0;
    }
    if (chooseMember(mCamp, mMember)) {
        return 1;
    }
    if (mMember && !gStatusWindowMaker) {
        if (!gToldNoStatusWindow) {
            gToldNoStatusWindow = true;
            gDebugStream << "Intermission : no unit status window is registered in this program" << Tarvik::endl;
        }
        mMember = nullptr;
    }
    if (mMember) {
        mStatusWindow.reset(gStatusWindowMaker(*mMember));
    }
    return 0;
}

int32_t Equip::update(PlayState& playState)
{
    if (mMember) {
        if (mSlots.update(true) == EquipmentSlotList::kCancelled) {
            mMember = nullptr;
        }
        return 0;
    }
    if (chooseMember(mCamp, mMember)) {
        return 1;
    }
    if (mMember) {
        mSlots.fill(&playState, *mMember);
        mSlots.setPosition(kLeft, kTop);
    }
    return 0;
}

} // namespace Intermission
