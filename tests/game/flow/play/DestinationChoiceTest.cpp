#include "PlayFixture.h"
#include "KeyFeed.h"

#include "database/Site.h"
#include "flow/destination/DestinationChoice.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fourteen sites, more than the list shows at once; the head opens none of
// them, each test opens its own.
std::string sitesDocument()
{
    std::string text = "site{ name クルメラ; print 町; file w/town; BGM 町; position 1; save 1; encounter{ none; } }";
    for (int i = 1; i < 14; ++i) {
        const std::string n = std::to_string(i);
        text += " site{ name 地" + n + "; print 場所" + n + "; file w/p" + n + "; BGM 町; position 1; save 1;"
                " encounter{ none; } }";
    }
    return text;
}

std::string headDocument()
{
    std::string text = "int progress; int energy; int score; int battleCount; int winCount; int clear; str BGM;"
                       " class{ inheritable; int loop; } class{ name クルメラ; int 出現; }";
    // 地13 declares nothing: it reads as closed.
    for (int i = 1; i < 13; ++i) {
        text += " class{ name 地" + std::to_string(i) + "; int 出現; }";
    }
    return text;
}

std::vector<std::string> gEvents;
int gFrame = 0;

// Notes what the choice asks of the site it builds, with the frame.
class RecordingSite : public PlayModes::FieldSite {
public:
    RecordingSite() { note("made"); }
    ~RecordingSite() override { note("deleted"); }
    int32_t update() override { return 0; }
    const Database::Site* siteRecord() const override { return mRecord; }
    void enterSite(const Database::Site& site) override
    {
        mRecord = &site;
        note(std::string("enter ") + site.name.text());
    }
    void resume() override { note("resume"); }
    const char* encounterScene() const override { return ""; }
    void beginEncounter(PlayModes::Battle* battle) override { delete battle; }
    void save(Nml::Element&) const override {}
    bool load(const Nml::Element&, String&) override { return true; }
    bool isTouching(const char*, const char*) const override { return false; }
    const FieldSymbol* findSymbol(const char*) const override { return nullptr; }
    bool isStandingOn(const char*, int32_t) const override { return false; }
    bool isStepping(const char*, int32_t) const override { return false; }

private:
    static void note(const std::string& what) { gEvents.push_back(what + " @" + std::to_string(gFrame)); }
    const Database::Site* mRecord = nullptr;
};

PlayModes::FieldSite* makeSite(PlayState&)
{
    return new RecordingSite;
}

// The choice as the play state runs it, over a site table of its own.
class DestinationChoiceTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        state.reset();
        PlayDocuments::uninstall();
        PlayDocuments::install(headDocument().c_str(), sitesDocument().c_str(), "");
        state = std::make_unique<PlayState>();
        mState = state.get();
        gEvents.clear();
        gFrame = 0;
    }

    void TearDown() override
    {
        PlayFixture::TearDown();
        PlayModes::setFieldSiteMaker(nullptr);
    }

    void open(const char* site) { mState->variables().integer((std::string(site) + ".出現").c_str()) = 1; }

    // Opens the choice as the field's map transition does; the site maker
    // only from here on, so the new game made none.
    DestinationChoice& start()
    {
        PlayModes::setFieldSiteMaker(makeSite);
        auto* choice = new DestinationChoice(*mState);
        mState->setDestination(choice);
        // The screen as it is once the fade in has shown the list; the
        // frames here draw through no game root that would ease it.
        Picture::Manager::instance()->setFade(0);
        return *choice;
    }

    // One play-state frame; the key, when given, is held during it.
    void frame(int key = 0)
    {
        ++gFrame;
        if (key != 0) {
            feedKey(key, true);
        }
        step();
        mState->update();
        if (key != 0) {
            feedKey(key, false);
            step();
        }
    }

    // Frames until the menu takes input.
    void settle()
    {
        for (int32_t i = 0; i < MenuWindow::kInputDelay; ++i) {
            frame();
        }
    }

    static std::vector<std::string> rows(const MenuWindow& menu)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < menu.widgetCount(); ++i) {
            if (auto* text = dynamic_cast<const Widget::Text*>(menu.widget(i))) {
                texts.push_back(text->text().text());
            }
        }
        return texts;
    }

    PlayState* mState = nullptr;
};

TEST_F(DestinationChoiceTest, OffersTheOpenedSitesInTableOrderWithTheFirstLineShowing)
{
    open("地3");
    open("クルメラ");
    DestinationChoice& choice = start();
    EXPECT_EQ(rows(choice.menu()), (std::vector<std::string>{"町", "場所3"}));
    EXPECT_EQ(std::string(choice.talk().currentSpeaker()), "ロウネ");
    frame();
    EXPECT_EQ(mState->destination(), &choice);
    EXPECT_EQ(mState->site(), nullptr);
}

TEST_F(DestinationChoiceTest, TheChosenSiteIsEnteredOnFrame30AndHandedOverOnFrame121)
{
    for (int i = 1; i < 13; ++i) {
        open(("地" + std::to_string(i)).c_str());
    }
    DestinationChoice& choice = start();
    settle();
    // Eleven rows down from 地1: 地12, the last row, past the twelve shown.
    for (int i = 0; i < 11; ++i) {
        frame(Key::kDown);
        frame();
    }
    frame('X');
    const int decided = gFrame;
    ASSERT_NE(choice.site(), nullptr);
    EXPECT_TRUE(std::string(choice.talk().box().text().text()).find("決めたわ！") != std::string::npos);
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_EQ(Picture::Manager::instance()->fadeTarget(), 255);
    EXPECT_EQ(mState->destination(), &choice);
    frame();
    EXPECT_EQ(mState->destination(), nullptr);
    ASSERT_NE(mState->site(), nullptr);
    EXPECT_EQ(std::string(mState->site()->siteRecord()->name.text()), "地12");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"made @" + std::to_string(decided),
                                                 "enter 地12 @" + std::to_string(decided + 30),
                                                 "resume @" + std::to_string(decided + 121)}));
}

TEST_F(DestinationChoiceTest, CancelDoesNothingAndAnEmptyListOffersNothing)
{
    open("地2");
    DestinationChoice& choice = start();
    settle();
    frame('Z');
    EXPECT_EQ(choice.site(), nullptr);
    EXPECT_EQ(mState->destination(), &choice);

    mState->variables().integer("地2.出現") = 0;
    DestinationChoice& empty = start();
    EXPECT_TRUE(rows(empty.menu()).empty());
    settle();
    frame('X');
    EXPECT_EQ(empty.site(), nullptr);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(DestinationChoiceTest, DeletedBeforeTheHandOverItDeletesItsSite)
{
    open("地1");
    start();
    settle();
    frame('X');
    frame();
    mState->setDestination(nullptr);
    ASSERT_EQ(gEvents.size(), 2u);
    EXPECT_EQ(gEvents[1].substr(0, 7), "deleted");
    EXPECT_EQ(mState->site(), nullptr);
}

} // namespace

namespace {

// The arrow of the walk onto the map's edge and the x of the talk before it
// are still held when the list opens: neither moves the cursor off the first
// row nor chooses it, however long they stay held. Let go, the list reads
// them as ever.
TEST_F(DestinationChoiceTest, ButtonsHeldFromBeforeTheListDoNotActUntilLetGo)
{
    open("クルメラ");
    open("地1");
    open("地2");
    feedKey(Key::kDown, true);
    feedKey('X', true);
    step();
    DestinationChoice& choice = start();
    for (int i = 0; i < 80; ++i) {
        frame();
    }
    EXPECT_EQ(choice.site(), nullptr);
    EXPECT_EQ(choice.menu().cursor(), 0) << "the first row, クルメラ";
    feedKey(Key::kDown, false);
    feedKey('X', false);
    frame();
    frame(Key::kDown);
    frame();
    EXPECT_EQ(choice.menu().cursor(), 1);
    frame('X');
    EXPECT_NE(choice.site(), nullptr);
}

// The walk onto the map's edge and the talk before it go on pressing while
// the screen is black: whatever is pressed before the list shows through
// the fade in is not taken by it, neither as a tap then nor held on after.
TEST_F(DestinationChoiceTest, APressMadeBeforeTheListShowsIsNotTakenByIt)
{
    open("クルメラ");
    open("地1");
    open("地2");
    DestinationChoice& choice = start();
    Picture::Manager& pictures = *Picture::Manager::instance();
    pictures.setFade(255);
    settle();
    for (const int32_t level : {255, 200, Picture::TextWriter::kFadeHidingText}) {
        pictures.setFade(level);
        frame(Key::kDown);
        frame();
        frame('X');
        frame();
    }
    EXPECT_EQ(choice.menu().cursor(), 0) << "the taps under the fade";
    EXPECT_EQ(choice.site(), nullptr);
    feedKey(Key::kDown, true);
    step();
    frame();
    pictures.setFade(Picture::TextWriter::kFadeHidingText - 1);
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_EQ(choice.menu().cursor(), 0) << "held from under the fade on";
    feedKey(Key::kDown, false);
    step();
    frame();
    frame(Key::kDown);
    EXPECT_EQ(choice.menu().cursor(), 1) << "a press of its own once it shows";
}

} // namespace
