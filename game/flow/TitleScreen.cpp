#include "flow/TitleScreen.h"

#include "Tarvik/Graphics/Manager.h"
#include "flow/OptionsMenu.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/save/SaveFiles.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/music/BGM.h"
#include "interface/save/SaveMenu.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

namespace {

constexpr int32_t kRowFont = 1;

} // namespace

TitleScreen::TitleScreen(bool hasMemorySave) : mFrameCounter(0), mActive(false), mLoaded(nullptr)
{
    addRows(hasMemorySave);

    Picture::Manager* pictures = Picture::Manager::instance();
    pictures->setFade(255);
    pictures->fadeTo(0);
    BGM::instance()->play(kMusic);
    Picture::Camera& camera = pictures->camera();
    camera.reset();
    camera.snapNextChange();
    camera.elevation.setTarget(0.0f);
    camera.perspective.setTarget(50.0f);
    mSceneSet.load(kScenePath);
}

void TitleScreen::addRows(bool hasMemorySave)
{
    // The load row stands only when a slot holds a save, so the cursor
    // always lands on a row that exists and the menu takes input.
    const bool hasSaves = anySaveExists();
    addItem("開始", kNewGame, Palette::kText, kRowFont);
    if (hasMemorySave) {
        addItem("MemoryLoad", kMemoryLoad, Palette::kText, kRowFont);
    }
    if (hasSaves) {
        addItem("ロード", kLoad, Palette::kText, kRowFont);
    }
    addItem("設定", kOptions, Palette::kText, kRowFont);
    addItem("終了", kExit, Palette::kText, kRowFont);
    setCentre(-320, -140);
    setCursorById(hasMemorySave ? kMemoryLoad : hasSaves ? kLoad : kNewGame);
}

void TitleScreen::withdrawMemoryLoad()
{
    reset();
    addRows(false);
}

TitleScreen::~TitleScreen()
{
    delete mLoaded;
    mOptionsMenu.reset();
    mSaveMenu.reset();
    mSceneSet.clear();
}

int32_t TitleScreen::update()
{
    mSceneSet.draw(Picture::DrawState(), static_cast<float>(mFrameCounter));
    ++mFrameCounter;
    // A new game's random numbers depend on how long the title was shown.
    GameRandom::instance()->next();

    if (mOptionsMenu.isSet()) {
        if (mOptionsMenu->update()) {
            mOptionsMenu.reset();
        }
        return kStay;
    }
    if (mSaveMenu.isSet()) {
        return updateSaveMenu();
    }
    if (mActive) {
        // Once the menu has been shown, and while the player reads it, the
        // driver makes ahead what the game's first draw with each set of
        // states would otherwise make in its frame.
        if (mMenuFrames < 2 && ++mMenuFrames == 2) {
            Tarvik::Graphics::Manager::instance().prepareStates();
        }
        draw(true, -1);
        if (MenuWindow::update() == 1) {
            switch (cursorId()) {
            case kNewGame:
            case kMemoryLoad:
                return kStart;
            case kLoad:
                mSaveMenu.reset(new SaveMenu());
                break;
            case kOptions:
                mOptionsMenu.reset(new OptionsMenu());
                break;
            case kExit:
                return kLeave;
            default:
                break;
            }
        }
    }
    if (Buttons::isOn(Buttons::kDecide)) {
        mActive = true;
    }
    if (mFrameCounter > kMenuDelay) {
        mActive = true;
    }
    return kStay;
}

int32_t TitleScreen::updateSaveMenu()
{
    Gui::drawWall();
    const int32_t result = mSaveMenu->update(nullptr);
    if (result == 2) {
        mSaveMenu.reset();
        return kStay;
    }
    if (result == 1) {
        // Only a game that was read hands over; a slot that cannot be read
        // keeps the dialog open.
        delete mLoaded;
        mLoaded = mSaveMenu->loadSelected();
        if (mLoaded) {
            return kStart;
        }
    }
    return kStay;
}

PlayState* TitleScreen::takePlayState()
{
    if (mLoaded) {
        // Handed over: the sequence owns it from here.
        PlayState* loaded = mLoaded;
        mLoaded = nullptr;
        return loaded;
    }
    if (cursorId() != kNewGame) {
        return nullptr;
    }
    return new PlayState();
}
