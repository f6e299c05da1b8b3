#pragma once

#include "flow/KeyLayoutWindow.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/text/ConstString.h"
#include "foundation/text/String.h"
#include "interface/gui/MenuCursor.h"

#include <cstdint>

class ConfigOption;

// The settings page the title and the camp menu open: a working copy of the
// global configuration edited row by row, with "保存" to put it into effect
// and write "config.ini", "デフォルト" for the defaults and "キー配置" for the
// pad buttons of seven logical buttons. Leaving by the first line or by
// cancel drops the copy. Owned by whoever opened it, updated once per frame, deleted by it
// when update reports the end.
class OptionsMenu {
public:
    static constexpr int32_t kRowCount = 13;
    static constexpr int32_t kCommandCount = 4;
    static constexpr int32_t kLineCount = kCommandCount + kRowCount;

    // One option row: its label, its value texts (none when the value is
    // shown another way) and whether it acts only after a restart.
    class Row {
    public:
        Row() : mRestartNeeded(false), mOption(nullptr) {}
        void set(const char* label, ConfigOption* option, bool restartNeeded);
        // The value texts from one comma-separated text.
        void setChoices(const char* text);
        // The selected row: right and left step the value with wrap-around
        // (left wins when both repeat); true when it changed.
        bool update();
        void draw(int32_t x, int32_t y) const;
        // The value as the page shows it.
        const char* valueText(String& scratch) const;

        const char* label() const { return mLabel.text(); }
        bool restartNeeded() const { return mRestartNeeded; }
        ConfigOption* option() const { return mOption; }

    private:
        ConstString mLabel;
        Array2D<String> mChoices;
        bool mRestartNeeded;
        ConfigOption* mOption;
    };

    OptionsMenu();
    ~OptionsMenu();
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // One frame of input and drawing; true when the player leaves.
    bool update();

    int32_t cursor() const { return mCursor; }
    const Configuration& working() const { return mWorking; }
    const Row& row(int32_t index) const { return *mRows.element(index); }
    bool isKeyLayoutOpen() const { return mKeyLayout.isSet(); }
    // The text of line 0 to 16 as the page prints it.
    const char* lineText(int32_t line, String& scratch) const;

private:
    void buildRows();
    void printLine(int32_t line, const char* text) const;
    // Line n's pen: (-320, 240 - 24 n).
    static int32_t lineY(int32_t line) { return 240 - 24 * line; }
    void save();

    bool mChanged;
    int32_t mCursor;
    MenuCursor mMenuCursor;
    Configuration mWorking;
    Array2D<Row> mRows;
    AutoPtr<KeyLayoutWindow> mKeyLayout;
    bool mLastSaveWritten;
};
