#include "FiguresInView.h"
#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "database/Database.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/talk/TalkWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

PlayState* playState()
{
    return Sequence::instance() ? Sequence::instance()->runningPlayState() : nullptr;
}

FieldSite* site()
{
    PlayState* state = playState();
    return state ? static_cast<FieldSite*>(state->site()) : nullptr;
}

// Where the field stands: the map file and the player's cell.
std::string where()
{
    const FieldSite* field = site();
    if (!field || !field->player()) {
        return "no field";
    }
    return std::string(field->mapFile().text()) + " " + std::to_string(field->player()->x()) + "," +
           std::to_string(field->player()->y());
}

// A new game in クルメラ: the party stands on the square (4, 4) with the
// camera at its start angle, so down steps west, right south. Down bumps
// the chest on (3, 4), whose line x reads; right walks three cells south to
// the cell in front of the inn, and a fourth, once the key has opened the
// door standing there, onto the inn's door cell, a link of the village's to
// the inn, where the party arrives on cell (2, 1).
TEST(FieldWalk, ThePlayerOpensAChestAndWalksThroughTheVillageIntoTheInn)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    const Database::Tool* key = nullptr;
    std::map<int, std::string> seen;
    int changeAsked = 0;
    int changed = 0;
    driver.everyFrame([&](int frame) {
        FieldSite* field = site();
        if (!field || frame < s) {
            return;
        }
        const std::string now = where();
        if (seen.empty() || seen.rbegin()->second != now) {
            seen[frame - s] = now;
        }
        if (!changeAsked && field->transition().isPending()) {
            changeAsked = frame;
        }
        if (!changed && std::string(field->mapFile().text()) == "world/inn") {
            changed = frame;
        }
    });
    int keysBefore = -1;
    int keysAfter = -1;
    driver.at(s + 29, [&] {
        key = Database::instance()->tools().find("宿の鍵");
        keysBefore = playState()->bag().count(key);
    });
    driver.press(Buttons::kDown, s + 30);
    driver.at(s + 35, [&] { keysAfter = playState()->bag().count(key); });
    driver.press(Buttons::kDecide, s + 40);
    driver.press(Buttons::kDecide, s + 44);
    driver.hold(Buttons::kRight, s + 50, 3 * 16 + 1);
    driver.screenshot(s + 75, "walk.bmp");
    driver.screenshot(s + 190, "arrival.bmp");
    driver.setFrameLimit(s + 195);
    EXPECT_EQ(driver.run(), 0);

    ASSERT_NE(key, nullptr);
    EXPECT_EQ(keysBefore, 0);
    EXPECT_EQ(keysAfter, 1) << "the chest's tool is in the bag";
    // One cell per 16 frames: the step's 15 and its arrival.
    std::vector<std::string> path;
    for (const auto& [frame, cell] : seen) {
        path.push_back(cell);
    }
    EXPECT_EQ(path, (std::vector<std::string>{"world/town 4,4", "world/town 4,3", "world/town 4,2", "world/town 4,1",
                                              "world/town 4,0", "world/inn 2,1"}));
    // The fourth step bumps the inn's locked door, which the key opens in
    // the frame after the bump; the step onto its cell then arrives two
    // frames late.
    EXPECT_EQ(seen.count(50) + seen.count(65) + seen.count(80) + seen.count(97), 4u);
    ASSERT_GT(changeAsked, 0);
    EXPECT_EQ(changed - changeAsked, 32) << "the fade to black before the change";
    expectShotLooksLike(driver, "walk", FIELD_REFERENCE_DIR, "village-walk");
    expectShotLooksLike(driver, "arrival", FIELD_REFERENCE_DIR, "inn-arrival");
}

// Once the party has won a fight, an old traveller sits in the inn. Seen
// through the camera at the inn's start angle, no one the room's start sets
// stands just before a cell the party can stand on, covering her there: a
// figure on the cell diagonally toward the camera is drawn in the very place
// she is drawn, the two bodies in one another. The guest book's cell, in
// front of the keeper, shows both the traveller and the heroine whole.
TEST(FieldWalk, NoOneInTheInnStandsBetweenTheCameraAndACellOfTheParty)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    driver.at(s + 29, [&] { playState()->variables().integer("winCount") = 1; });
    driver.press(Buttons::kDown, s + 30);
    driver.press(Buttons::kDecide, s + 40);
    driver.press(Buttons::kDecide, s + 44);
    driver.hold(Buttons::kRight, s + 50, 3 * 16 + 1);
    std::vector<std::string> hidden;
    std::string arrival;
    std::string seated;
    driver.at(s + 190, [&] {
        const FieldSite* field = site();
        arrival = where();
        const FieldSymbol* guest = field->findSymbol("老人");
        seated = guest ? std::to_string(guest->x()) + "," + std::to_string(guest->y()) : "nobody";
        hidden = figuresBeforeTheParty(*field);
    });
    // Two steps north: the cell before the keeper, where the guest book is
    // signed.
    driver.press(Buttons::kLeft, s + 200);
    driver.press(Buttons::kLeft, s + 220);
    driver.screenshot(s + 250, "guest-book.bmp");
    driver.setFrameLimit(s + 255);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(arrival, "world/inn 2,1");
    EXPECT_NE(seated, "nobody") << "the traveller sits once a fight is won";
    EXPECT_EQ(hidden, std::vector<std::string>{});
    expectShotLooksLike(driver, "guest-book", FIELD_REFERENCE_DIR, "inn-guest-book");
}

// Up from the square bumps the elder on (5, 4): the map script, idle until
// then, sees the bump, turns him to the party and runs his talk, which x
// reads line by line; the talk leaves its flag, its log line and the site
// it opens on the world map.
TEST(FieldWalk, ThePlayerTalksToTheElderWithX)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    std::vector<std::string> speakers;
    driver.everyFrame([&](int frame) {
        PlayState* state = playState();
        if (!state || frame < s) {
            return;
        }
        const std::string speaker = state->talkWindow().currentSpeaker();
        if (!speaker.empty() && (speakers.empty() || speakers.back() != speaker)) {
            speakers.push_back(speaker);
        }
    });
    driver.press(Buttons::kUp, s + 30);
    driver.pressRepeatedly(Buttons::kDecide, s + 40, 24, 6);
    bool talked = false;
    std::string lastLog;
    std::string stillAt;
    driver.at(s + 40 + 24 * 6 + 10, [&] {
        PlayState* state = playState();
        talked = state->variables().flag("村長と話した");
        lastLog = state->log().count() > 0 ? state->log().line(state->log().count() - 1) : "";
        stillAt = where();
    });
    driver.setFrameLimit(s + 40 + 24 * 6 + 12);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_TRUE(talked);
    EXPECT_EQ(lastLog, "村長ガルドに助けられた");
    EXPECT_EQ(stillAt, "world/town 4,4") << "a bump does not move the party";
    // The elder and the heroine take turns.
    EXPECT_GE(speakers.size(), 3u);
}

// What the talk window shows: its speaker and text, or nothing.
std::string talkLine()
{
    PlayState* state = playState();
    if (!state || !state->talkWindow().box().isVisible()) {
        return "";
    }
    TalkWindow::TextBox& box = state->talkWindow().box();
    return std::string(box.name().text() ? box.name().text() : "") + ":" + (box.text().text() ? box.text().text() : "");
}

// A bump on the chest west of the square, or on the inn's door three cells
// south of it before the key is found, says its line, which stands through
// further presses of down, the arrow that reads a talk on and that walks into
// the chest (a player walking by single presses makes them), and goes with x
// alone.
TEST(FieldWalk, TheLineOfABumpedChestOrDoorStaysUntilX)
{
    struct Case {
        const char* what;
        int32_t button;
        int cells; // walked before the bump
        const char* line;
    };
    const Case cases[] = {
        {"chest", Buttons::kDown, 0, "ロウネ:　これは……　宿の鍵ね！\n"},
        {"locked door", Buttons::kRight, 3, ":扉は閉ざされている"},
    };
    for (const Case& c : cases) {
        GameDriver driver;
        TitlePlayer title(driver);
        title.chooseVillageStart();
        const int s = title.next();
        // Held, a direction walks a cell every 16 frames.
        const int bump = c.cells > 0 ? s + 30 + 16 * c.cells + 10 : s + 30;
        if (c.cells > 0) {
            driver.hold(c.button, s + 30, 16 * c.cells - 15);
        }
        driver.press(c.button, bump);
        std::string before, typed, afterWalking, afterX;
        driver.at(bump - 1, [&] { before = talkLine(); });
        driver.at(bump + 20, [&] { typed = talkLine(); });
        driver.press(Buttons::kDown, bump + 30);
        driver.press(Buttons::kDown, bump + 50);
        driver.at(bump + 60, [&] { afterWalking = talkLine(); });
        driver.press(Buttons::kDecide, bump + 70);
        driver.at(bump + 72, [&] { afterX = talkLine(); });
        driver.setFrameLimit(bump + 73);
        EXPECT_EQ(driver.run(), 0);
        EXPECT_EQ(before, "") << c.what;
        EXPECT_EQ(typed, c.line) << c.what << ": the line is shown whole";
        EXPECT_EQ(afterWalking, c.line) << c.what << ": down leaves it";
        EXPECT_EQ(afterX, "") << c.what << ": x reads it";
    }
}

// F9 after the chest was opened brings a fresh title; 開始 there starts a
// new game whose village is whole again: the chest stands on (3, 4), the key
// is not in the bag and the chest's flag is off.
TEST(FieldWalk, F9AndStartAfterOpeningTheChestGiveTheChestBack)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    driver.press(Buttons::kDown, s + 30);
    driver.press(Buttons::kDecide, s + 40);
    driver.press(Buttons::kDecide, s + 44);
    const char* const flag = "Container_world/town_02";
    bool openedFirst = false;
    driver.at(s + 55, [&] { openedFirst = playState()->variables().flag(flag) && !site()->symbolAt(3, 4); });
    driver.press(Buttons::kReturnToTitle, s + 60);
    TitlePlayer again(driver, s + 62);
    again.chooseVillageStart();
    const int n = again.next();
    bool fresh = false;
    bool chestBack = false;
    int32_t keys = -1;
    driver.at(n + 20, [&] {
        PlayState* state = playState();
        // Without an in-memory save or a save file, 開始 is the only way in.
        fresh = state && !TitlePlayer::title() && !Sequence::instance()->memorySave() &&
                !driver.exists("savedata/0.sav");
        const FieldSymbol* chest = site() ? site()->symbolAt(3, 4) : nullptr;
        chestBack = chest && chest->isContainer() && !state->variables().flag(flag);
        keys = state->bag().count(Database::instance()->tools().find("宿の鍵"));
    });
    driver.setFrameLimit(n + 21);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(openedFirst);
    EXPECT_TRUE(fresh) << "a new game, nothing to load";
    EXPECT_TRUE(chestBack);
    EXPECT_EQ(keys, 0);
}

// 風見の原's pond stays on screen: sampled every 6 frames over two turns of
// its 60-frame shimmer once the arrival's fade is over, its blocks are water
// in every shot and the same in all.
TEST(FieldWalk, ThePondOfTheFieldStaysOnScreenWhileItShimmers)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    driver.at(s + 2, [&] {
        static_cast<FieldSite*>(playState()->site())
            ->enterSite(*Database::instance()->sites().find("風見の原"));
    });
    const int first = s + 80;
    const int shots = 20;
    for (int i = 0; i < shots; ++i) {
        driver.screenshot(first + 6 * i, "pond" + std::to_string(i) + ".bmp");
    }
    std::string arrived;
    driver.at(first, [&] { arrived = site() ? site()->mapFile().text() : ""; });
    driver.setFrameLimit(first + 6 * shots);
    EXPECT_EQ(driver.run(), 0);
    ASSERT_EQ(arrived, "world/field");
    // The pond's blocks at the start angle; a water block is clearly blue.
    const int pond[][2] = {{30, 14}, {32, 13}, {31, 16}};
    uint32_t seen[3] = {};
    for (int i = 0; i < shots; ++i) {
        const GameDriver::Image blocks = driver.readImage("pond" + std::to_string(i) + ".bmp").shrunk(20);
        ASSERT_FALSE(blocks.empty()) << i;
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = blocks.at(pond[k][0], pond[k][1]);
            const int r = int(c >> 16), b = int(c & 0xff);
            EXPECT_GT(b, r + 60) << "shot " << i << ", block " << k << ": " << std::hex << c;
            if (i == 0) {
                seen[k] = c;
            }
            for (int shift : {0, 8, 16}) {
                EXPECT_NEAR(int((c >> shift) & 0xff), int((seen[k] >> shift) & 0xff), 8)
                    << "shot " << i << ", block " << k;
            }
        }
    }
}

// 霧の森 once the story has opened it: the village's north gate leads to
// the world map, where the wood is the third site offered (after
// オープニング and クルメラ). In the wood (arriving on (1,1); up steps east,
// left north) the party walks to the chest of money west of the path, on
// into the ruins through the map document's link, opens the yard's door,
// which asks for the system key, goes down the well back to the wood's
// mound and steps onto the stump, where a battle of the wood's own table
// begins.
TEST(FieldWalk, TheMistyWoodIsReachedFromTheWorldMapAndWalkedToItsChestDoorAndABattle)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    std::vector<std::string> path;
    driver.everyFrame([&](int frame) {
        const std::string now = where();
        if (frame >= s && now != "no field" && (path.empty() || path.back() != now)) {
            path.push_back(now);
        }
    });
    driver.at(s + 2, [&] { playState()->variables().integer("霧の森.出現") = 1; });
    driver.hold(Buttons::kLeft, s + 30, 3 * 16 + 1);
    TitlePlayer choice(driver, s + 150);
    choice.down(2);
    choice.decide();
    // Holding a direction walks a cell every 15 frames from the first.
    const auto walk = [&](int32_t button, int from, int cells) { driver.hold(button, from, 15 * cells - 7); };
    int32_t scoreBefore = -1;
    driver.at(s + 280, [&] { scoreBefore = playState()->variables().integerValue("score"); });
    walk(Buttons::kUp, s + 290, 5);
    walk(Buttons::kLeft, s + 370, 6);
    driver.press(Buttons::kDown, s + 470);
    driver.press(Buttons::kDown, s + 495);
    driver.press(Buttons::kDecide, s + 510);
    driver.press(Buttons::kDecide, s + 515);
    int32_t scoreAfter = -1;
    bool chestGone = false;
    driver.at(s + 520, [&] {
        scoreAfter = playState()->variables().integerValue("score");
        chestGone = playState()->variables().flag("Container_world/forest_苔むした箱") && !site()->symbolAt(4, 7);
    });
    driver.press(Buttons::kUp, s + 530);
    walk(Buttons::kLeft, s + 550, 2);
    walk(Buttons::kLeft, s + 640, 3);
    walk(Buttons::kUp, s + 690, 3);
    bool doorShut = false;
    driver.at(s + 740, [&] { doorShut = site()->findSymbol("door5") != nullptr; });
    driver.press(Buttons::kLeft, s + 745);
    walk(Buttons::kLeft, s + 765, 3);
    bool ownTable = false;
    driver.at(s + 870, [&] {
        playState()->variables().integer("encounter") = 1000;
        const FieldSite* field = site();
        ownTable = field->encounterTable() != &field->siteRecord()->encounter &&
                   std::string(field->encounterScene()) == "森";
    });
    driver.press(Buttons::kRight, s + 871);
    bool fighting = false;
    driver.at(s + 990, [&] { fighting = playState()->battle() != nullptr; });
    driver.screenshot(s + 440, "forest.bmp");
    driver.setFrameLimit(s + 991);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(scoreAfter - scoreBefore, 120) << "the chest holds money only";
    EXPECT_TRUE(chestGone);
    EXPECT_TRUE(doorShut);
    EXPECT_EQ(path, (std::vector<std::string>{
                        "world/town 4,4", "world/town 4,5", "world/town 4,6", "world/town 4,7", "world/forest 1,1",
                        "world/forest 2,1", "world/forest 3,1", "world/forest 4,1", "world/forest 5,1",
                        "world/forest 6,1", "world/forest 6,2", "world/forest 6,3", "world/forest 6,4",
                        "world/forest 6,5", "world/forest 6,6", "world/forest 6,7", "world/forest 5,7",
                        "world/forest 6,7", "world/forest 6,8", "world/forest 6,9", "world/forest2 6,1",
                        "world/forest2 6,2", "world/forest2 6,3", "world/forest2 6,4", "world/forest2 7,4",
                        "world/forest2 8,4", "world/forest2 9,4", "world/forest2 9,5", "world/forest2 9,6",
                        "world/forest2 9,7", "world/forest 9,6", "world/forest 9,5"}))
        << "the bump on the chest stays on (5,7); the door opens for the next step";
    EXPECT_TRUE(ownTable) << "the map document's table replaces the site's";
    EXPECT_TRUE(fighting);
    expectShotLooksLike(driver, "forest", FIELD_REFERENCE_DIR, "forest-walk");
}

// 霧の森 and its ruins read without the route. The party is set on each
// cell that faces the log bridge across the stream and steps toward it; on
// each cell beside the ruins' stranger it steps toward him; on the mound it
// steps north onto the box at its end. At both maps' start angle up steps
// east, down west, right south, left north.
TEST(FieldWalk, TheWoodsBridgeStrangerAndMoundBoxAreReachedFromEverySideThatFacesThem)
{
    struct Step {
        int x, y; // where the party is set
        int32_t button;
        const char* lands; // where the party stands after the step or bump
    };
    const Step bridge[] = {
        {5, 4, Buttons::kLeft, "world/forest 5,5"},
        {6, 4, Buttons::kLeft, "world/forest 6,5"},
        {7, 4, Buttons::kLeft, "world/forest 7,5"},
        {5, 6, Buttons::kRight, "world/forest 5,5"},
        {6, 6, Buttons::kRight, "world/forest 6,5"},
        {7, 6, Buttons::kRight, "world/forest 7,5"},
    };
    // The stranger stands on (7,3); a tree holds (8,3), east of him, so
    // his other three sides are the ones a party can bump him from.
    const Step stranger[] = {
        {6, 3, Buttons::kUp, "world/forest2 6,3"},
        {7, 2, Buttons::kLeft, "world/forest2 7,2"},
        {7, 4, Buttons::kRight, "world/forest2 7,4"},
    };
    const Step box = {9, 7, Buttons::kLeft, "world/forest 9,7"};

    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    const Database::Site* wood = nullptr;
    driver.at(s + 2, [&] {
        wood = Database::instance()->sites().find("霧の森");
        site()->enterSite(*wood);
    });
    // Sets the party on the step's cell, no battle due, and takes the step.
    const auto take = [&](const Step& step, int frame) {
        driver.at(frame, [&driver, step] {
            FieldSite* field = site();
            playState()->variables().integer("encounter") = 0;
            field->destroySymbol(FieldSymbol::kPlayerName);
            field->placePlayer(step.x, step.y);
        });
        driver.press(step.button, frame + 2);
    };
    std::vector<std::string> onBridge;
    int frame = s + 100;
    for (const Step& step : bridge) {
        take(step, frame);
        driver.at(frame + 30, [&] { onBridge.push_back(where()); });
        frame += 40;
    }
    // The box: bumped, its line read with x.
    const Database::Tool* herb = nullptr;
    int32_t herbsBefore = -1, scoreBefore = -1;
    driver.at(frame - 2, [&] {
        herb = Database::instance()->tools().find("薬草");
        herbsBefore = playState()->bag().count(herb);
        scoreBefore = playState()->variables().integerValue("score");
    });
    take(box, frame);
    driver.press(Buttons::kDecide, frame + 22);
    driver.press(Buttons::kDecide, frame + 26);
    std::string afterBox;
    bool boxOpened = false;
    int32_t herbsAfter = -1, scoreAfter = -1;
    driver.at(frame + 40, [&] {
        afterBox = where();
        boxOpened = playState()->variables().flag("Container_world/forest_塚の箱") && !site()->symbolAt(9, 8);
        herbsAfter = playState()->bag().count(herb);
        scoreAfter = playState()->variables().integerValue("score");
    });
    frame += 50;
    // The ruins, through the wood's way on (cell 8 of the ruins).
    driver.at(frame, [&] { site()->requestMapChange(wood, "world/forest2", 8); });
    frame += 100;
    std::vector<std::string> talks, stood, closed;
    for (const Step& step : stranger) {
        take(step, frame);
        driver.at(frame + 24, [&] { talks.push_back(talkLine()); });
        // Each press shows the line whole or reads on; the talk has two.
        driver.pressRepeatedly(Buttons::kDecide, frame + 30, 5, 15);
        driver.at(frame + 110, [&] {
            stood.push_back(where());
            closed.push_back(talkLine());
        });
        frame += 120;
    }
    driver.setFrameLimit(frame + 1);
    EXPECT_EQ(driver.run(), 0);

    for (size_t i = 0; i < std::size(bridge); ++i) {
        ASSERT_LT(i, onBridge.size());
        EXPECT_EQ(onBridge[i], bridge[i].lands) << "from " << bridge[i].x << "," << bridge[i].y;
    }
    EXPECT_TRUE(boxOpened) << "the mound's box";
    EXPECT_EQ(afterBox, box.lands) << "a bump does not move the party";
    EXPECT_EQ(herbsAfter - herbsBefore, 1);
    EXPECT_EQ(scoreAfter - scoreBefore, 30);
    for (size_t i = 0; i < std::size(stranger); ++i) {
        ASSERT_LT(i, talks.size());
        EXPECT_EQ(talks[i].rfind("迷い人:", 0), 0u) << "from " << stranger[i].x << "," << stranger[i].y << ": "
                                                   << talks[i];
        EXPECT_EQ(stood[i], stranger[i].lands) << "the stranger stands still";
        EXPECT_EQ(closed[i], "") << "x reads the talk to its end";
    }
}

} // namespace
