/*
 * Plays chests, doors and containers on small site maps and checks what the player is told, what
 * is gained and which symbols remain. Opening takes effect at once on the talk window, the score,
 * the bag and the flags, while a vanishing symbol leaves the site only when a frame runs. Most
 * tests loop over cases on one site, so what a case leaves behind, such as tools, flags or
 * symbols, is still there for the next.
 */
#include "SiteFixture.h"

#include "database/Container.h"
#include "member/Member.h"

#include <string>

namespace {

// The line the talk window shows next: speaker, then text.
std::string nextLine(PlayState& play)
{
    // Each call moves the window on by one line, so calling twice reads two lines. A line without
    // a speaker comes back with the bar first, as the shut door's does.
    TalkWindow& talk = play.talkWindow();
    if (talk.pendingCount() == 0) {
        return "(none)";
    }
    talk.nextLine();
    return std::string(talk.currentSpeaker()) + "|" + talk.box().text().text();
}

} // namespace

// The sums 99 and 100, and 499 and 500, sit on either side of the points where the wording
// changes. With a tool and money, both go into one line of talk, split by a line break.
TEST_F(SiteTest, AChestSaysWhatItHoldsByTheScoreGivesItAndRemembersItOpened)
{
    struct Case {
        const char* tool;
        int32_t money;
        const char* text;
    } cases[] = {
        {"薬草", 0, "ロウネ|　これは……　薬草ね！\n"}, {nullptr, 99, "ロウネ|　たったの99円か"},
        {nullptr, 100, "ロウネ|　100円ね"},           {nullptr, 499, "ロウネ|　499円ね"},
        {nullptr, 500, "ロウネ|　500円もある！"},     {"薬草", 2000, "ロウネ|　これは……　薬草ね！\n2000円もある！"},
    };
    loadSiteMap(mapSource(4, 4, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Score is reset for each case but the bag is not: the second case with a herb starts with
        // one already held, hence the count taken beforehand.
        mPlay->variables().integer("score") = 1000;
        const int32_t herbs = mPlay->bag().count(tool("薬草"));
        FieldSymbol& chest = place("箱", "宝箱", 1, 1);
        chest.setContents(c.tool ? tool(c.tool) : nullptr, c.money);
        chest.open();
        EXPECT_EQ(nextLine(*mPlay), c.text);
        EXPECT_EQ(mPlay->variables().integerValue("score"), 1000 + c.money);
        EXPECT_EQ(mPlay->bag().count(tool("薬草")), herbs + (c.tool ? 1 : 0));
        EXPECT_TRUE(mPlay->variables().flag("Container_w/town_箱"));
        EXPECT_TRUE(chest.isVanishing());
        // The chest is only marked as vanishing until this frame removes it, which frees its name
        // for the next case.
        frames(1);
        EXPECT_EQ(mSite->findSymbol("箱"), nullptr);
    }
}

// A chest whose tool the bag has no room for says so and stays closed with
// its money, until there is room.
TEST_F(SiteTest, AChestWhoseToolTheBagCannotTakeStaysClosed)
{
    loadSiteMap(mapSource(4, 4, {}));
    mPlay->variables().integer("score") = 1000;
    for (int32_t i = 0; i < Bag::kLargestCount; ++i) {
        mPlay->bag().add(tool("薬草"));
    }
    FieldSymbol& chest = place("箱", "宝箱", 1, 1);
    // The same chest is filled and tried twice. With 2000 inside, the text names the money, yet
    // the score stays at 1000: tool and money are handed over together or not at all.
    for (const int32_t money : {0, 2000}) {
        chest.setContents(tool("薬草"), money);
        chest.open();
        EXPECT_EQ(nextLine(*mPlay), std::string("ロウネ|　これは……　薬草ね！\n") + (money ? "2000円もある！\n" : "") +
                                        FieldSymbol::kNoRoomText);
        EXPECT_EQ(mPlay->variables().integerValue("score"), 1000);
        EXPECT_EQ(mPlay->bag().count(tool("薬草")), Bag::kLargestCount);
        EXPECT_FALSE(mPlay->variables().flag("Container_w/town_箱"));
        // Asserted, not merely expected, because a vanishing chest would be gone after the next
        // frame and the reference is used again below.
        ASSERT_FALSE(chest.isVanishing());
        frames(1);
        ASSERT_EQ(mSite->findSymbol("箱"), &chest);
    }
    // One herb less leaves room for exactly one. The chest still holds the loop's last contents,
    // so the score becomes 1000 + 2000 and the bag is full again.
    mPlay->bag().remove(tool("薬草"));
    chest.open();
    EXPECT_EQ(nextLine(*mPlay), "ロウネ|　これは……　薬草ね！\n2000円もある！");
    EXPECT_EQ(mPlay->variables().integerValue("score"), 3000);
    EXPECT_EQ(mPlay->bag().count(tool("薬草")), Bag::kLargestCount);
    EXPECT_TRUE(chest.isVanishing());
}

TEST_F(SiteTest, ADoorOpensForAKeyInTheBagEquippedOrTheSystemKeyAndStaysShutOtherwise)
{
    struct Case {
        const char* what;
        const char* key;
        bool opens;
    } cases[] = {
        {"in the bag", "銀の鍵", true},
        {"equipped", "鉄の剣", true},
        {"the system key", "システムキー", true},
        {"none at hand", "薬草", false},
    };
    loadOpenField(4, 4);
    mPlay->bag().add(tool("銀の鍵"));
    mPlay->party().addMember("剣士アルト");
    // Shows that the sword is not in the bag, so the count of 1 found later can come only from
    // what the new member has equipped.
    ASSERT_EQ(mPlay->bag().count(tool("鉄の剣")), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldSymbol& door = place("door5", "扉", 2, 2);
        door.setKey(tool(c.key));
        door.open();
        // Read straight after open, with no frame between, so the door is still there to ask even
        // when it opens.
        EXPECT_EQ(door.isVanishing(), c.opens);
        EXPECT_EQ(nextLine(*mPlay), c.opens ? "(none)" : "|扉は閉ざされている");
        // The key is not used up.
        const bool held = std::string(c.key) == "銀の鍵" || std::string(c.key) == "鉄の剣";
        // The system key opens the door with a count of 0: it works without being held.
        EXPECT_EQ(mPlay->toolCount(tool(c.key)), held ? 1 : 0);
        mSite->destroySymbol("door5");
    }
}

TEST_F(SiteTest, AContainerBecomesAChestUnlessItsConditionIs0OrItWasOpenedBefore)
{
    // Row 1 from the top, counted from 0, holds the 7 in column 2. Cells count y from the bottom,
    // so of four rows it is 3 - 1 = 2, which gives the cell 2,2 checked below. The 7 matches the
    // container's position.
    loadSiteMap(mapSource(4, 4, {{4, ". . . .\n. . 7 .\n. . . .\n. . . .\n"}}));
    struct Case {
        const char* what;
        const char* condition; // null: none
        bool opened;
        bool created;
    } cases[] = {
        {"plain", nullptr, false, true},
        {"condition 1", "1", false, true},
        {"condition 0", "0", false, false},
        {"opened before", nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database::Container container;
        container.name.assign("古い箱");
        container.position = 7;
        container.money = 30;
        container.tool = tool("薬草");
        if (c.condition) {
            container.condition.compile(c.condition);
        }
        if (c.opened) {
            // A flag stays on for the rest of the test, so the case that sets it has to come last;
            // a case after it would find the container opened too.
            mPlay->variables().flagOn("Container_w/town_古い箱");
        }
        mSite->addContainer(&container);
        FieldSymbol* chest = mSite->findSymbol("古い箱");
        ASSERT_EQ(chest != nullptr, c.created);
        if (chest) {
            EXPECT_EQ(cell(*chest), "2,2");
            EXPECT_STREQ(chest->type()->name.text(), "宝箱");
            EXPECT_EQ(chest->tool(), tool("薬草"));
            EXPECT_EQ(chest->money(), 30);
            mSite->destroySymbol("古い箱");
        }
    }
}

TEST_F(SiteTest, ThePlayerGoingAwayLeavesNoPointerToItAndChasersStandStill)
{
    loadOpenField(6, 6);
    for (const char* how : {"destroySymbol", "vanish"}) {
        SCOPED_TRACE(how);
        mSite->placePlayer(1, 1);
        FieldSymbol* player = mSite->player();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(mSite->cameraTarget(), player);
        FieldSymbol& dog = place("dog", "犬", 4, 1);
        // The dog takes its first step while the player is there, from 4,1 to 3,1, which shows
        // that the chase works before its target is removed.
        dog.addCommand("chase", 4, 0, 0, 0, 0);
        frames(1);
        EXPECT_EQ(cell(dog), "3,1");
        // Wrapped in std::string so that the text is compared and not the pointers. The vanish
        // command needs a frame to run, while destroySymbol acts at once.
        if (std::string(how) == "vanish") {
            player->addCommand("vanish", 0, 0, 0, 0, 0);
            frames(1);
        } else {
            mSite->destroySymbol("player");
        }
        EXPECT_EQ(mSite->findSymbol("player"), nullptr);
        EXPECT_EQ(mSite->player(), nullptr);
        EXPECT_EQ(mSite->cameraTarget(), nullptr);
        // The chase was ordered before the player went, so these frames run the dog with no player
        // to find; it must neither move nor follow a stale pointer.
        frames(12);
        EXPECT_EQ(cell(dog), "3,1");
        mSite->destroySymbol("dog");
    }
}
