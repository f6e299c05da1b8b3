// The status panels of the menus and the battle: the value sets drawn as
// labelled columns with the picture manager's text writer in font 1, framed
// by the GUI window frame where the panel has one.

#include "database/values/BattleValues.h"
#include "database/values/ElementValues.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

namespace {

// Opaque light green, for a value raised above the one it is compared with; a fall uses
// Palette::kLoss.
constexpr uint32_t kIncreaseColor = 0xff88ff88u;

// The manager's writer is shared, so each panel picks the font again here before it prints. Colour
// and position stay with the caller.
Picture::TextWriter& writer()
{
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setFont(ScreenLayout::kFont);
    return text;
}

// The names downward from (x, y) in the label colour.
template <class Name> void printLabels(Picture::TextWriter& text, int32_t x, int32_t y, int32_t count, Name name)
{
    // The position is set once for the whole column: each print is relied on to move the writer
    // one line down.
    text.setColor(Palette::kLabel);
    text.setPosition(x, y);
    for (int32_t i = 0; i < count; ++i) {
        text.print(name(i));
    }
}

void frame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Gui::drawFrame(float(x), float(y), float(width), float(height), Palette::kWhite, false);
}

} // namespace

void ElementValues::draw(int32_t x, int32_t y) const
{
    Picture::TextWriter& text = writer();
    const TermTable& terms = *TermTable::instance();
    printLabels(text, x, y, kCount, [&](int32_t i) { return terms.elementName(i); });
    // The values start again at the top, 64 units to the right, so value i lands beside name i.
    text.setPosition(x + 64, y);
    for (int32_t i = 0; i < kCount; ++i) {
        const int32_t value = (*this)[i];
        // Zero is greyed out, and only a value below zero takes the warning colour.
        text.setColor(value > 0 ? Palette::kText : value == 0 ? Palette::kUnusable : Palette::kWarning);
        text.printNumber(value, 2, false);
    }
}

void SkillValues::draw(int32_t x, int32_t y) const
{
    frame(x, y, 96, 80);
    Picture::TextWriter& text = writer();
    const TermTable& terms = *TermTable::instance();
    printLabels(text, x, y, kCount, [&](int32_t i) { return terms.skillName(i); });
    text.setPosition(x + 64, y);
    for (int32_t i = 0; i < kCount; ++i) {
        const int32_t level = (*this)[i];
        text.setColor(level == 0 ? Palette::kUnusable : Palette::kText);
        // The top level is shown as a word. Either branch prints one line, which keeps the rows in
        // step with the names.
        if (level == kMaxLevel) {
            text.print("Max");
        } else {
            text.printNumber(level, 3, false);
        }
    }
}

void BattleValues::draw(int32_t x, int32_t y) const
{
    frame(x, y, 128, 140);
    Picture::TextWriter& text = writer();
    const TermTable& terms = *TermTable::instance();
    printLabels(text, x, y, kCount, [&](int32_t i) { return terms.battleValueName(i); });
    text.setColor(Palette::kText);
    text.setPosition(x + 80, y);
    for (int32_t i = 0; i < kCount; ++i) {
        text.printNumber((*this)[i], 3, false);
    }
}

// This set holds the values in effect and current the ones to compare with, as when
// UnitStatusWindow passes the member's own. With 34 here and 30 in current, a row reads 30, then +
// and 4.
void StatusValues::drawComparison(int32_t x, int32_t y, const StatusValues& current) const
{
    frame(x, y, 128, 160);
    Picture::TextWriter& text = writer();
    const TermTable& terms = *TermTable::instance();
    for (int32_t i = 0; i < kCount; ++i) {
        // Up to four pieces stand on one row, so each is placed explicitly; row 3 lies at y - 60.
        const int32_t row = y - 20 * i;
        text.setColor(Palette::kLabel);
        text.setPosition(x, row);
        text.print(terms.statusName(i));
        text.setColor(Palette::kText);
        text.setPosition(x + 64, row);
        text.printNumber(current[i], 3, false);
        const int32_t change = (*this)[i] - current[i];
        if (change == 0) {
            continue;
        }
        text.setColor(change < 0 ? Palette::kLoss : kIncreaseColor);
        text.setPosition(x + 96, row);
        text.print(change < 0 ? "-" : "+");
        text.setPosition(x + 104, row);
        // The sign is already printed, so the amount goes out without one: a change of -3 prints
        // 3.
        text.printNumber(change < 0 ? -change : change, 0, false);
    }
}
