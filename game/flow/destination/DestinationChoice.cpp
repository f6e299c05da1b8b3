#include "flow/destination/DestinationChoice.h"

#include "database/Site.h"
#include "database/SiteTable.h"
#include "flow/destination/SiteVariables.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/music/BGM.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

namespace {

constexpr int32_t kRightSide = 1;
// What the list reads: its cursor, its pages and the decision.
constexpr int32_t kListButtons[] = {Buttons::kUp,     Buttons::kRight,        Buttons::kDown,    Buttons::kLeft,
                                    Buttons::kDecide, Buttons::kPagePrevious, Buttons::kPageNext};

} // namespace

DestinationChoice::DestinationChoice(PlayState& state)
    : mPlayState(state), mSite(nullptr), mCounter(0), mCarried(0)
{
    // The walk onto the map's edge or the x of the talk before it is still
    // held: held on, it would move the cursor off the first row or choose it.
    for (int32_t button : kListButtons) {
        if (Buttons::isOn(button)) {
            mCarried |= 1u << button;
        }
    }
    mMenu.setTitle(kTitle, ScreenLayout::kFont, Palette::kLabel);
    const Database::SiteTable& sites = Database::instance()->sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        const Database::Site* site = sites.at(i);
        if (SiteVariables::value(state.variables(), *site, SiteVariables::kOpened) != 0) {
            mMenu.addItem(site->print.text(), i, Palette::kText, ScreenLayout::kFont);
        }
    }
    mMenu.setVisibleItems(kVisibleRows);
    mMenu.setTopLeft(-320, 240);
    if (BGM* bgm = BGM::instance()) {
        bgm->play(kMusic);
    }
    mTalk.say(kRightSide, kSpeaker, kPondering);
    mTalk.say(kRightSide, kSpeaker, kDecided);
    mTalk.update();
}

DestinationChoice::~DestinationChoice()
{
    delete mSite;
}

bool DestinationChoice::pressCarriedOver()
{
    // Until its rows show through the fade in, the list is not drawn yet: a
    // press then is one of the walk or the talk that led here, made without
    // seeing it, and counts as held from before.
    const Picture::Manager* pictures = Picture::Manager::instance();
    const bool hidden = pictures && pictures->fadeLevel() >= Picture::TextWriter::kFadeHidingText;
    for (int32_t button : kListButtons) {
        if (!Buttons::isOn(button)) {
            mCarried &= ~(1u << button);
        } else if (hidden) {
            mCarried |= 1u << button;
        }
    }
    return hidden || mCarried != 0;
}

void DestinationChoice::draw()
{
    // A game run without pictures (a tool, a test of the flow) has nothing
    // to draw on; the menu then never takes input either.
    if (!Picture::Manager::instance()) {
        return;
    }
    Gui::drawWall();
    mTalk.draw();
    mMenu.draw();
}

int32_t DestinationChoice::update()
{
    draw();
    if (mSite) {
        ++mCounter;
        if (mCounter == kEnterFrame) {
            // The cursor has stayed on the chosen row since the decision.
            if (const Database::Site* record = Database::instance()->sites().at(mMenu.cursorId())) {
                mSite->enterSite(*record);
            }
            if (Picture::Manager* pictures = Picture::Manager::instance()) {
                pictures->fadeTo(255);
            }
        }
        if (mCounter > kLeaveAfter) {
            mSite->resume();
            PlayModes::FieldSite* site = mSite;
            mSite = nullptr;
            mPlayState.setSite(site);
            return 1;
        }
        return 0;
    }
    // With no site open the list is empty and nothing can be chosen: the
    // data must open one before a transition leads here.
    if (pressCarriedOver()) {
        return 0;
    }
    if (mMenu.update() == MenuWindow::kDecided && mMenu.cursorId() >= 0) {
        if (PlayModes::FieldSiteMaker maker = PlayModes::fieldSiteMaker()) {
            mSite = maker(mPlayState);
            mTalk.nextLine();
        }
    }
    return 0;
}
