#pragma once

#include "foundation/containers/Array2D.h"
#include "interface/menu/MenuWindow.h"
#include "member/Member.h"

#include <cstdint>

class Unit;

// The list window of abilities with their SP and EP costs: the battle's
// command menus list a weapon slot's abilities with the costs in a side box,
// or the basic commands; the unit status window lists the member's
// abilities with the costs in columns. The selected ability's info box hangs
// below the window. Row ids are indexes into the abilities.
class AbilityList {
public:
    enum Mode : int32_t { kUnbuilt = 0, kColumns = 1, kSideBox = 2 };
    static constexpr int32_t kVisibleRows = 8;
    static constexpr int32_t kNameCharacters = 9;
    static constexpr const char* kSpRecovery = "ＳＰ回復";
    static constexpr const char* kGuard = "身を守る";
    static constexpr const char* kEscape = "逃げる";

    AbilityList() = default;
    AbilityList(const AbilityList&) = delete;
    AbilityList& operator=(const AbilityList&) = delete;

    // The abilities in their order, dimmed where the unit (when given)
    // cannot use them; "no ability" when there are none. The cursor goes to
    // the row of the id.
    void build(const Member::Abilities& abilities, const Unit* unit, bool costsInColumns, int32_t cursorId);
    // ＳＰ回復, 身を守る and, when escape is allowed, 逃げる; the unit and the
    // mode stay as they are. A command the ability data lacks is left out
    // with a log line.
    void buildBasic(bool escapeAllowed);
    void setPosition(int32_t x, int32_t y) { mWindow.setTopLeft(x, y); }

    int32_t update() { return mWindow.update(); }
    int32_t cursorId() { return mWindow.cursorId(); }
    // Null when the cursor names no ability.
    const Database::Ability* selectedAbility();
    // The window with its cursor, the info box and, with the side box, the
    // costs of the selected ability.
    void draw();
    // The ability's costs over what the unit has left, light red where they
    // cannot be paid.
    void drawCost(const Database::Ability& ability, int32_t x, int32_t y) const;

    int32_t mode() const { return mMode; }
    int32_t count() const { return mAbilities.width(); }
    MenuWindow& window() { return mWindow; }

private:
    void reset(int32_t count);
    void add(const Database::Ability& ability, uint32_t color);

    Array2D<const Database::Ability*> mAbilities;
    MenuWindow mWindow;
    const Unit* mUnit = nullptr;
    int32_t mMode = kUnbuilt;
};
