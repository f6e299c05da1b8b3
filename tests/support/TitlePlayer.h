#pragma once

#include "GameDriver.h"

#include "flow/Sequence.h"
#include "flow/TitleScreen.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/menu/Widget.h"

#include <string>
#include <vector>

// Plays a menu as a player would, from a chosen frame on: x to show the
// title's menu, down presses to a row, x to choose it, each key held for one
// frame and released for one.
class TitlePlayer {
public:
    // A fresh menu window takes input from its 8th draw.
    static constexpr int kMenuInputDelay = 9;

    explicit TitlePlayer(GameDriver& driver, int from = 2) : mDriver(driver), mFrame(from) {}

    // x shows the title's menu; the presses after it wait until it takes
    // input.
    void showMenu()
    {
        press(Buttons::kDecide);
        mFrame += kMenuInputDelay - 2;
    }
    void press(int32_t button)
    {
        mDriver.press(button, mFrame);
        mFrame += 2;
    }
    void down(int count)
    {
        for (int i = 0; i < count; ++i) {
            press(Buttons::kDown);
        }
    }
    void up(int count)
    {
        for (int i = 0; i < count; ++i) {
            press(Buttons::kUp);
        }
    }
    void decide() { press(Buttons::kDecide); }
    // Waits that many frames.
    void wait(int frames) { mFrame += frames; }
    // Shows the menu and chooses the row that many below the cursor.
    void choose(int rowsDown)
    {
        showMenu();
        down(rowsDown);
        decide();
    }
    // 開始 for a run that begins on the village's square. A new game's story
    // begins in the waking clearing, where the village's first arrival sends
    // the party; here the heroine has heard the light there before the
    // village's start script runs, so the party stays as on a later arrival.
    void chooseVillageStart()
    {
        choose(0);
        mDriver.at(mFrame - 2, [] {
            Sequence* sequence = Sequence::instance();
            ScriptHost::PlayState* view = sequence ? sequence->playState() : nullptr;
            if (::PlayState* state = view ? view->owner() : nullptr) {
                state->variables().flagOn("光の声を聞いた");
            }
        });
    }
    // The frame of the next press.
    int next() const { return mFrame; }

    static TitleScreen* title()
    {
        Sequence* sequence = Sequence::instance();
        return sequence ? sequence->title() : nullptr;
    }
    // The texts of the title's rows, top first.
    static std::vector<std::string> rows()
    {
        std::vector<std::string> texts;
        TitleScreen* screen = title();
        for (int32_t i = 0; screen && i < screen->widgetCount(); ++i) {
            const Widget::Text* text = dynamic_cast<const Widget::Text*>(screen->widget(i));
            texts.push_back(text ? text->text().text() : "");
        }
        return texts;
    }

private:
    GameDriver& mDriver;
    int mFrame;
};
