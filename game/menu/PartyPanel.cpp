/*
 * Rebuilds the panel from the party, skipping empty slots without leaving gaps: with slots 0 and 2
 * filled, the rows stand at 0 and -64 and carry the ids 0 and 2.
 */
#include "menu/PartyPanel.h"

#include "flow/play/PlayState.h"
#include "member/Member.h"

void PartyPanel::fill(const PlayState& playState)
{
    reset();
    int32_t added = 0;
    for (int32_t i = 0; i < Party::kSlotCount; ++i) {
        const Party::Slot& slot = playState.party().slot(i);
        if (!slot.member) {
            continue;
        }
        const int32_t index = addWidget(new Widget::Ghost(slot.member), 0, -kRowSpacing * added, true);
        setItemId(index, i);
        ++added;
    }
}
