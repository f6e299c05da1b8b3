/*
 * Edits a working copy of the configuration and writes to the global one only when saving. Each
 * row holds a pointer to an option inside that copy, so stepping a row, loading the defaults and
 * rebinding pad buttons all meet in the same object. The page's update draws and handles input
 * together, line by line, while an open key layout window takes over the whole frame. A change
 * flag follows the edits and turns the first line's label into a warning that leaving drops them.
 */
#include "flow/OptionsMenu.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/ConfigOption.h"
#include "foundation/text/TextTable.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "picture/manager/Manager.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kRepeatPeriod = 4;

void printAt(int32_t x, int32_t y, uint32_t color, const char* text)
{
    Picture::TextWriter& writer = Picture::Manager::instance()->textWriter();
    writer.setFont(ScreenLayout::kFont);
    writer.setColor(color);
    writer.setPosition(x, y);
    writer.print(text);
}

// A decision on a command line: the first step of button 5.
bool decided()
{
    return Buttons::count(Buttons::kDecide) == 1;
}

// Cancel leaves the page from any line, as the first line does: a player
// can always back out.
bool cancelled()
{
    return Buttons::count(Buttons::kCancel) == 1;
}

} // namespace

void OptionsMenu::Row::set(const char* label, ConfigOption* option, bool restartNeeded)
{
    mLabel = label;
    mOption = option;
    mRestartNeeded = restartNeeded;
}

void OptionsMenu::Row::setChoices(const char* text)
{
    TextTable table;
    table.parse(text, ',');
    // One line of text gives one table row whose cells are the value texts: with the four window
    // sizes, value 2 shows "1024x768". No row means no texts, and valueText then falls back.
    const int32_t count = table.rowCount() > 0 ? table.row(0)->cellCount() : 0;
    mChoices.setSize(count);
    for (int32_t i = 0; i < count; ++i) {
        mChoices.element(i)->assign(table.cellText(0, i));
    }
}

bool OptionsMenu::Row::update()
{
    int32_t delta = 0;
    if (Buttons::isRepeated(Buttons::kRight, kRepeatPeriod)) {
        delta = 1;
    }
    if (Buttons::isRepeated(Buttons::kLeft, kRepeatPeriod)) {
        delta = -1;
    }
    if (delta != 0) {
        // The range is left to the option: at value 0 a left step hands it -1.
        mOption->setValue(mOption->value() + delta);
    }
    return delta != 0;
}

// The result may point into scratch or into the row's own texts, so use it before either changes.
const char* OptionsMenu::Row::valueText(String& scratch) const
{
    const int32_t value = mOption->value();
    if (mChoices.count() > 0) {
        // A value the texts do not reach (never from the options themselves)
        // shows as its number.
        if (value >= 0 && value < mChoices.count()) {
            return mChoices.element(value)->text();
        }
    } else if (mOption->choices() == 2) {
        return value != 0 ? "有効" : "無効";
    }
    scratch.setInt(value);
    return scratch.text();
}

void OptionsMenu::Row::draw(int32_t x, int32_t y) const
{
    String scratch(16);
    printAt(x, y, Palette::kLabel, mLabel.text());
    printAt(x + 240, y, Palette::kText, valueText(scratch));
    if (mRestartNeeded) {
        printAt(x + 400, y, Palette::kLabel, "再起動後に反映");
    }
}

OptionsMenu::OptionsMenu() : mChanged(false), mCursor(0), mLastSaveWritten(true)
{
    mWorking.assign(Configuration::instance());
    buildRows();
}

OptionsMenu::~OptionsMenu()
{
    mKeyLayout.reset();
}

void OptionsMenu::buildRows()
{
    mRows.setSize(kRowCount);
    // The rows keep these addresses, so mWorking must stay in place as long as they do; assign
    // changes its values without moving them.
    Configuration& c = mWorking;
    const char* padLabel = Buttons::joystickCount() > 0 ? "パッド" : "パッド（接続なし）";
    mRows.element(0)->set("ウィンドウモード", &c.fullScreen, true);
    mRows.element(0)->setChoices("ウィンドウ,フルスクリーン");
    mRows.element(1)->set("ウェイト", &c.VSync, true);
    mRows.element(1)->setChoices("タイマー,垂直同期");
    mRows.element(2)->set("FPS表示", &c.FPS, false);
    mRows.element(3)->set("画面サイズ", &c.windowSize, true);
    mRows.element(3)->setChoices("640x480,800x600,1024x768,1280x960");
    mRows.element(4)->set("テクスチャフィルター", &c.textureFilter, false);
    mRows.element(5)->set("アンチエイリアス", &c.antialias, true);
    mRows.element(6)->set("ピクセルシェーダ", &c.pixelShader, false);
    mRows.element(7)->set("表示軽量化", &c.omit, true);
    mRows.element(8)->set("BGM", &c.BGM, true);
    mRows.element(9)->set("BGMボリューム", &c.BGMVolume, false);
    mRows.element(10)->set("SEボリューム", &c.SEVolume, false);
    mRows.element(11)->set(padLabel, &c.pad, false);
    mRows.element(12)->set("文字アンチエイリアス", &c.textAntialias, false);
}

const char* OptionsMenu::lineText(int32_t line, String& scratch) const
{
    switch (line) {
    case 0:
        return mChanged ? "保存せずもどる" : "もどる";
    case 1:
        return "保存";
    case 2:
        return "デフォルト";
    case 3:
        return "キー配置";
    default:
        scratch.assign(row(line - kCommandCount).label());
        return scratch.text();
    }
}

void OptionsMenu::printLine(int32_t line, const char* text) const
{
    printAt(ScreenLayout::kLeft, lineY(line), Palette::kText, text);
}

void OptionsMenu::save()
{
    Configuration& global = Configuration::instance();
    global.assign(mWorking);
    // Works on the global configuration, so it has to follow the assign; it runs whether or not
    // the write below succeeds.
    global.apply();
    // The file is written whole or not at all; "saved" sounds only for a
    // file that was written.
    mLastSaveWritten = global.write();
    mChanged = false;
}

bool OptionsMenu::update()
{
    Gui::drawWall();
    // The page's own input is skipped, even in the frame the window closes, so the cancel that
    // closes it does not leave the page as well.
    if (mKeyLayout.isSet()) {
        if (mKeyLayout->update(mWorking)) {
            mKeyLayout.reset();
        }
        return false;
    }
    Gui::drawFrame(ScreenLayout::kLeft, ScreenLayout::kTop, kWidth, kHeight, -1, false);

    printLine(0, mChanged ? "保存せずもどる" : "もどる");
    if ((mCursor == 0 && decided()) || cancelled()) {
        return true;
    }
    printLine(1, "保存");
    if (mCursor == 1 && decided()) {
        save();
    }
    if (!mLastSaveWritten) {
        printAt(ScreenLayout::kLeft + 240, lineY(1), Palette::kWarning, "config.ini に書き込めませんでした");
    }
    printLine(2, "デフォルト");
    if (mCursor == 2 && decided()) {
        // The defaults, the pad bindings taken from the button table as it
        // stands now.
        Configuration defaults;
        // Copied into mWorking rather than replacing it, which keeps the rows' option pointers
        // valid; nothing reaches the global configuration until a save.
        mWorking.assign(defaults);
        mChanged = true;
    }
    printLine(3, "キー配置");
    if (mCursor == 3 && decided()) {
        mKeyLayout.reset(new KeyLayoutWindow(mWorking));
        // Set on opening, whether or not a binding is then changed.
        mChanged = true;
    }
    for (int32_t i = 0; i < kRowCount; ++i) {
        mRows.element(i)->draw(ScreenLayout::kLeft, lineY(kCommandCount + i));
    }
    // Runs after the rows were drawn, so a new value appears in the next frame.
    if (mCursor >= kCommandCount && mRows.element(mCursor - kCommandCount)->update()) {
        mChanged = true;
    }
    if (Buttons::isRepeated(Buttons::kUp, kRepeatPeriod)) {
        mCursor = (mCursor + kLineCount - 1) % kLineCount;
    }
    if (Buttons::isRepeated(Buttons::kDown, kRepeatPeriod)) {
        mCursor = (mCursor + kLineCount + 1) % kLineCount;
    }
    mMenuCursor.setTarget(ScreenLayout::kLeft, lineY(mCursor));
    mMenuCursor.step();
    mMenuCursor.draw();
    return false;
}
