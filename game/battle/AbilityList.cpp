/*
 * Fills a menu window with ability rows and keeps a parallel array of ability pointers, so that a
 * row's id leads back to its ability. Both build functions first size the array through reset and
 * then call add once per ability, which takes the next free slot and uses its index as the row id.
 * Drawing reads the cursor's id, looks the ability up and places the boxes around the window. The
 * abilities and the unit are held by plain pointer and must outlive their use here.
 */
#include "battle/AbilityList.h"

#include "battle/Unit.h"
#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "foundation/text/String.h"
#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

#include "Tarvik/Base/DebugStream.h"

namespace {

// The columns of a row with its costs: the name to byte 22, the SP cost to
// 25, the EP cost to 28.
constexpr int32_t kSpColumn = 22;
constexpr int32_t kEpColumn = 25;
constexpr int32_t kRowEnd = 28;
constexpr const char* kColumnsTitle = "                      SP EP";
// Below the window and right of it, the boxes keep this gap.
constexpr int32_t kBoxGap = 32;

// A zero cost appends nothing; the caller's next padRight then leaves its column blank.
void appendCost(String& text, int32_t cost)
{
    if (cost != 0) {
        String number(16);
        number.formatIntInColumn(cost, 2, false);
        text.append(number.text());
    }
}

// The table's own lookup stops the program on a name it lacks.
const Database::Ability* findOrNull(const Database::AbilityTable& table, const char* name)
{
    // Compares the full name, not the cast name that the rows show. The first match wins.
    for (int32_t i = 0; i < table.count(); ++i) {
        if (table.at(i)->fullName.equals(name)) {
            return table.at(i);
        }
    }
    return nullptr;
}

} // namespace

void AbilityList::reset(int32_t count)
{
    mWindow.reset();
    mAbilities.setSize(count);
    // Null marks a free slot, which is what add searches for.
    for (int32_t i = 0; i < count; ++i) {
        *mAbilities.element(i) = nullptr;
    }
}

void AbilityList::add(const Database::Ability& ability, uint32_t color)
{
    int32_t slot = 0;
    while (slot < count() && *mAbilities.element(slot)) {
        ++slot;
    }
    // Every slot is taken: the ability is dropped, so reset must have been given the full number
    // of rows.
    if (slot == count()) {
        return;
    }
    *mAbilities.element(slot) = &ability;
    String text(128);
    text.assign(ability.castName.text());
    text.ellipsize(kNameCharacters);
    if (mMode == kColumns) {
        // Without a unit the row shows the ability's own costs instead of those worked out for the
        // unit.
        const Unit::Cost cost = mUnit ? mUnit->abilityCost(ability) : Unit::Cost{ability.spCost, ability.epCost};
        text.padRight(kSpColumn);
        appendCost(text, cost.sp);
        text.padRight(kEpColumn);
        appendCost(text, cost.ep);
        text.padRight(kRowEnd);
    }
    mWindow.addItem(text.text(), slot, color, ScreenLayout::kFont);
}

void AbilityList::build(const Member::Abilities& abilities, const Unit* unit, bool costsInColumns, int32_t cursorId)
{
    // Both must be set before the rows are added, because add reads them for the costs and the
    // layout.
    mUnit = unit;
    mMode = costsInColumns ? kColumns : kSideBox;
    const int32_t total = static_cast<int32_t>(abilities.size());
    if (total > 0) {
        reset(total);
        if (mMode == kColumns) {
            mWindow.setTitle(kColumnsTitle, ScreenLayout::kFont, Palette::kLabel);
        }
        for (const Database::Ability* ability : abilities) {
            // The colour is all that changes: a dimmed row can still be returned by
            // selectedAbility, so the caller has to test canUse itself.
            add(*ability, !unit || unit->canUse(*ability) ? Palette::kText : Palette::kUnusable);
        }
        mWindow.setVisibleItems(kVisibleRows);
    } else {
        // Empties the array as well, so selectedAbility returns null while the message line is
        // shown.
        reset(0);
        mWindow.addLine("no ability", Palette::kUnusable, ScreenLayout::kFont);
    }
    mWindow.setPagingMode(0);
    mWindow.setCursorById(cursorId);
}

void AbilityList::buildBasic(bool escapeAllowed)
{
    const char* const names[] = {kSpRecovery, kGuard, kEscape};
    const Database::AbilityTable& table = Database::instance()->abilities();
    const Database::Ability* found[3] = {};
    int32_t total = 0;
    // Escape stands last in the names, so a bound of 2 leaves it out. The matches are counted
    // first because reset needs the final size.
    for (int32_t i = 0; i < (escapeAllowed ? 3 : 2); ++i) {
        found[i] = findOrNull(table, names[i]);
        if (found[i]) {
            ++total;
        } else {
            // Damaged data leaves the command out rather than the battle.
            gDebugStream << "AbilityList : the basic command " << names[i] << " is not in the ability data"
                         << Tarvik::endl;
        }
    }
    reset(total);
    // Missing commands leave no gap in the ids: if only the guard command is absent, recovery gets
    // row 0 and escape row 1. Identify a command by its ability, not by its row.
    for (const Database::Ability* ability : found) {
        if (ability) {
            add(*ability, Palette::kText);
        }
    }
    mWindow.setPagingMode(0);
}

const Database::Ability* AbilityList::selectedAbility()
{
    const int32_t id = cursorId();
    // The range test comes before the array access and also covers an empty list, where no id is
    // below count.
    return id >= 0 && id < count() ? *mAbilities.element(id) : nullptr;
}

void AbilityList::draw()
{
    mWindow.draw();
    const Database::Ability* selected = selectedAbility();
    if (count() == 0 || !selected) {
        return;
    }
    // Screen y grows upwards here, so subtracting the gap puts the box below the window's lower
    // edge.
    selected->drawInfo(mWindow.screenX(0.0f), mWindow.screenY(1.0f) - kBoxGap);
    if (mMode == kSideBox) {
        // The side box follows the cursor's row in height, unlike the info box.
        drawCost(*selected, mWindow.screenX(1.0f) + kBoxGap, mWindow.cursorTargetY());
    }
}

void AbilityList::drawCost(const Database::Ability& ability, int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 48.0f, 68.0f, Palette::kWhite, false);
    GuiText::print("SP", 0, Palette::kLabel, x, y);
    GuiText::print("EP", 0, Palette::kLabel, x, y - 34);
    // With no unit there is nothing to compare with, so just the frame and the labels appear.
    if (!mUnit) {
        return;
    }
    const Unit::Cost cost = mUnit->abilityCost(ability);
    const int32_t ep = mUnit->member->ep();
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setFont(ScreenLayout::kFont);
    // A cost equal to what is left can still be paid: 5 of 5 is plain, 6 of 5 is a warning. SP is
    // read from the unit, EP from its member.
    text.setColor(cost.sp > mUnit->sp ? Palette::kWarning : Palette::kText);
    text.setPosition(x, y - 14);
    text.printRatio(cost.sp, mUnit->sp, 2);
    text.setColor(cost.ep > ep ? Palette::kWarning : Palette::kText);
    // The EP pair repeats the SP layout 34 lower: label at y - 34, figures 14 below that at y -
    // 48.
    text.setPosition(x, y - 48);
    text.printRatio(cost.ep, ep, 2);
}
