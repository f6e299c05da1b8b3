/*
 * Shows one member's equipment and carries out a change of it in two stages. fill builds a row per
 * slot, with the slot number as its id; update draws everything and passes input either to those
 * rows or, once a slot is decided, to a candidate list owned here. Deciding a candidate leads to
 * change, which swaps the tools between slot and bag and rebuilds the rows. The member and play
 * state are kept as plain pointers, so both must outlive their use here.
 */
#include "menu/EquipmentSlotList.h"

#include "database/Tool.h"
#include "flow/play/PlayState.h"
#include "foundation/text/String.h"
#include "interface/gui/Palette.h"
#include "member/Member.h"
#include "picture/draw/DrawState.h"

namespace {

constexpr int32_t kFont = 0;
constexpr int32_t kIconOffset = 40;
constexpr int32_t kInfoGap = 32;
constexpr int32_t kCandidatesDrop = 100;
constexpr int32_t kDefenseDrop = 280;

struct SlotKind {
    const char* label;
    int32_t mask;
};

// Three weapon slots, then head, feet and the rest; each label is 8 bytes.
constexpr SlotKind kSlots[Member::kEquipmentSlots] = {
    {"武器　　", Database::Tool::kWeapon}, {"　　　　", Database::Tool::kWeapon}, {"　　　　", Database::Tool::kWeapon},
    {"頭　　　", Database::Tool::kHead},   {"足　　　", Database::Tool::kFeet},   {"その他　", Database::Tool::kOther},
};

} // namespace

int32_t EquipmentSlotList::slotMask(int32_t slot)
{
    // A slot outside 0 to 5 gives mask 0, which shares no bit with any tool kind.
    return slot >= 0 && slot < Member::kEquipmentSlots ? kSlots[slot].mask : 0;
}

void EquipmentSlotList::fill(PlayState* playState, Member& member)
{
    mWindow.clear();
    for (int32_t slot = 0; slot < Member::kEquipmentSlots; ++slot) {
        const Database::Tool* tool = member.equipment[slot];
        String text(128);
        text.append(kSlots[slot].label);
        text.append(tool ? tool->name.text() : "----------------");
        Widget::Text* row = mWindow.addItem(text.text(), slot, Palette::kText, kFont);
        if (tool) {
            mWindow.addWidget(new Widget::Picture(tool->icon, Picture::DrawState()), row->cursorX() + kIconOffset,
                              row->cursorY(), false);
        }
    }
    // Compared before mMember is overwritten below. A refill for the same member, as after a
    // change of equipment, thus keeps the cursor on the slot just changed.
    if (&member != mMember) {
        mWindow.resetCursor();
    }
    mMember = &member;
    mPlayState = playState;
}

void EquipmentSlotList::setPosition(int32_t x, int32_t y)
{
    mWindow.setTopLeft(x, y - kPanelToWindow);
    mPanelX = x;
    mPanelY = y;
}

int32_t EquipmentSlotList::update(bool input)
{
    if (!mMember) {
        // With no member filled in there is nothing to choose, so a caller waiting on input is
        // told to leave at once.
        return input ? kCancelled : kOpen;
    }
    mMember->drawPanel(mPanelX, mPanelY, true, false);
    mWindow.draw(input, -1);
    mMember->drawDefense(mPanelX, mPanelY - kDefenseDrop);
    // Without input the candidates are neither drawn nor updated, but an open list is kept.
    if (!input) {
        return kOpen;
    }
    const int32_t right = mWindow.screenX(1.f) + kInfoGap;
    const int32_t top = mWindow.screenY(0.f);
    const int32_t slot = mWindow.cursorId();
    // The cursor id indexes the equipment array, so it is checked against the slot range first.
    // The worn tool's details stay visible while candidates are open, for comparison.
    if (slot >= 0 && slot < Member::kEquipmentSlots && mMember->equipment[slot]) {
        mMember->equipment[slot]->drawInfo(right, top);
    }
    if (!mCandidates.isSet()) {
        const int32_t result = mWindow.update();
        // A list filled without a play state has no bag to offer from, so deciding a row does
        // nothing.
        if (result == MenuWindow::kDecided && mPlayState && slot >= 0) {
            ToolList* candidates = new ToolList();
            candidates->build(*mPlayState, ToolList::kEquip, mMember, slotMask(slot));
            candidates->setTopLeft(right, top - kCandidatesDrop);
            // The list is first drawn and updated on the next frame, so the press that chose the
            // slot cannot also choose a candidate.
            mCandidates.reset(candidates);
        }
        return result == MenuWindow::kCancelled ? kCancelled : kOpen;
    }
    mCandidates->draw(true);
    switch (mCandidates->update()) {
    case MenuWindow::kDecided:
        change();
        break;
    case MenuWindow::kCancelled:
        // Cancelling here only goes back to the slot rows; kCancelled is returned to the caller
        // when the rows themselves are cancelled.
        mCandidates.reset();
        break;
    default:
        break;
    }
    return kOpen;
}

void EquipmentSlotList::change()
{
    const int32_t slot = mWindow.cursorId();
    if (slot >= 0 && slot < Member::kEquipmentSlots) {
        Bag& bag = mPlayState->bag();
        const Database::Tool* old = mMember->equipment[slot];
        // The piece taken off goes back into the bag; where the bag holds all
        // it can of it the change is refused, as the shop refuses a sale, and
        // the candidates stay open. The same tool again takes one out first.
        if (old && old != bag.toolAt(mCandidates->cursorId()) && !bag.hasRoomFor(old)) {
            return;
        }
        // "はずす" (id -1) takes nothing out of the bag and empties the slot.
        mMember->equipment[slot] = bag.takeAt(mCandidates->cursorId());
        // The cursor id names a place in the bag, so the chosen tool has to be taken out before
        // this call alters the bag's contents.
        bag.add(old);
        fill(mPlayState, *mMember);
    }
    // Comes last because the candidates' cursor is read above.
    mCandidates.reset();
}
