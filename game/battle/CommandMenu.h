#pragma once

#include "database/Database.h"

#include <cstdint>

class AbilityList;
class TargetSelection;
class Unit;

// One party member's command choice: up to four ability lists (one per
// filled weapon slot, then the basic commands) that left and right switch
// between, and, once an ability is picked, the selection of its target. The
// chosen command is the list index, its selected ability and the target's
// cell.
class CommandMenu {
public:
    static constexpr int32_t kLists = 4;
    static constexpr int32_t kBasicList = 3;
    static constexpr int32_t kListLeft = -320;
    static constexpr int32_t kListTop = 140;
    static constexpr int32_t kToolInfoLeft = -320;
    static constexpr int32_t kToolInfoTop = 240;

    // Opens on the list of the weapon slot the unit used last, at its
    // remembered cursor.
    explicit CommandMenu(Unit& unit);
    ~CommandMenu();
    CommandMenu(const CommandMenu&) = delete;
    CommandMenu& operator=(const CommandMenu&) = delete;

    // One frame: 0 working, 1 the ability and its target are chosen, 2 the
    // member cancelled.
    int32_t update();
    // The ability under the cursor of the list shown.
    const Database::Ability* selectedAbility() const;
    // The target selection goes and the ability list shows again: the
    // player stepped back to this member.
    void dropTarget();

    AbilityList* list(int32_t index) const { return mLists[index]; }

    // The list shown, 0 .. 3; the command index of the reservation.
    int32_t current;
    Unit* unit;
    // Null while the member is choosing an ability.
    TargetSelection* target;

private:
    AbilityList* mLists[kLists];
    int32_t mCount;
};
