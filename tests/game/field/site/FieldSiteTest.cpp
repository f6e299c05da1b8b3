#include "SiteFixture.h"

#include "database/ToolTable.h"
#include "database/variables/VariableStore.h"
#include "field/site/EncounterTransition.h"
#include "field/site/FieldPlayer.h"
#include "field/site/MapTransition.h"
#include "flow/destination/DestinationChoice.h"
#include "flow/play/Bag.h"
#include "flow/play/Party.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/text/LineBound.h"
#include "interface/music/OggBGM.h"
#include "member/Member.h"
#include "picture/container/Container.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

class FakeBattle : public PlayModes::Battle {
public:
    // A battle that is over reports it on its first update.
    explicit FakeBattle(bool over = false) : mOver(over) {}
    ~FakeBattle() override { gEvents.push_back("battle deleted"); }
    int32_t update() override { return mOver ? 1 : 0; }
    int32_t currentTurn() const override { return 0; }
    int32_t livingUnitCount(int32_t) const override { return 0; }
    const Unit* findUnit(const char*) const override { return nullptr; }
    int32_t unitHp(const Unit&) const override { return 0; }
    float unitHpRatio(const Unit&) const override { return 0.0f; }
    void aimCameraAt(const char*) override {}

private:
    bool mOver;
};

class FakeCamp : public PlayModes::CampMenu {
public:
    int32_t update() override { return 0; }
};

PlayModes::CampMenu* makeCamp(PlayState&, bool saving, bool memorySaving)
{
    gEvents.push_back(std::string("camp saving ") + (saving ? "1" : "0") + " memory " + (memorySaving ? "1" : "0"));
    return new FakeCamp;
}

bool countRoll(const EncounterTable&, PlayState&)
{
    gEvents.push_back("roll");
    return false;
}

} // namespace

// The site's whole frame over two sites of two maps each: クルメラ (w/town,
// arrival on cell 1; w/inn) and 洞窟 (w/cave, arrival on cell 3). The map
// scripts count their runs in "answer".
class SiteFlowTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        Picture::Manager::create(800, 600);
        gEvents.clear();
        for (const char* file : {"w/town", "w/inn", "w/cave"}) {
            writeMap(openField(), file);
            setDocument(file, kCounting);
        }
        FieldPlayer::setEncounterRoll(countRoll);
        FieldPlayer::setCampMenuMaker(makeCamp);
    }

    void TearDown() override
    {
        FieldPlayer::setCampMenuMaker(nullptr);
        FieldPlayer::setEncounterRoll(nullptr);
        mSite.reset();
        Picture::Manager::destroy();
        SiteTest::TearDown();
    }

    // A map of 5 x 5 grass cells (or of the chip given) numbered 0 to 24 in
    // reading order, top row first: cell (x, y) carries (4 - y) x 5 + x.
    static std::string openField(const char* chip = "0")
    {
        std::string numbers;
        for (int32_t i = 0; i < 25; ++i) {
            numbers += std::to_string(i) + (i % 5 < 4 ? " " : "\n");
        }
        return mapSource(5, 5, {{0, rows(5, 5, chip)}, {4, numbers}});
    }

    static constexpr const char* kCounting = "script{ increase{ name answer; value 1; } } start{ }";

    static void setDocument(const char* file, const char* text)
    {
        FakeDocuments::set((std::string("src/data/map/") + file + ".txt").c_str(), text);
    }

    static const Database::Site* site(const char* name) { return Database::instance()->sites().find(name); }

    // The village entered as a new game enters it, its start script run,
    // and the player moved from the arrival cell 1 (a link of the
    // database's to w/inn) to cell 6, (1, 3).
    void enterTown()
    {
        mSite->enterSite(*site("クルメラ"));
        ASSERT_NE(mSite->player(), nullptr);
        mArrival = cell(*mSite->player());
        update(1);
        ASSERT_EQ(mSite->startScript(), nullptr);
        mSite->player()->setCell(1, 3);
    }

    // A fresh site, as the play state makes one.
    void renewSite() { mSite.reset(new FieldSite(*mPlay)); }

    void update(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            mSite->update();
        }
    }

    int32_t answer() const { return mPlay->variables().integerValue("answer"); }
    static int32_t fadeTarget() { return Picture::Manager::instance()->fadeTarget(); }
    static std::vector<std::string> takeEvents() { return std::exchange(gEvents, {}); }
    std::string playerCell() const { return cell(*mSite->player()); }

    std::string mArrival;

    // The player walks one cell; the walk's last frame comes next.
    void walk(int32_t dx, int32_t dy)
    {
        mSite->player()->addMove(FieldPlayer::kStepFrames, dx, dy);
        mSite->player()->addDelete();
        update(FieldPlayer::kStepFrames);
    }
};

TEST_F(SiteFlowTest, AMapChangeFadesThirtyTwoFramesChangesThenIdlesOneFrame)
{
    enterTown();
    EXPECT_EQ(mArrival, "1,4");
    mSite->requestMapChange(site("洞窟"), "w/cave", 3);
    const int32_t before = answer();
    for (int32_t frame = 1; frame < 32; ++frame) {
        update(1);
        ASSERT_STREQ(mSite->mapFile().text(), "w/town") << frame;
        ASSERT_EQ(mSite->transition().counter(), frame);
        ASSERT_EQ(fadeTarget(), 255);
    }
    update(1);
    EXPECT_STREQ(mSite->mapFile().text(), "w/cave");
    EXPECT_EQ(mSite->siteRecord(), site("洞窟"));
    EXPECT_EQ(playerCell(), "3,4");
    EXPECT_EQ(fadeTarget(), 0);
    ASSERT_NE(mSite->startScript(), nullptr);
    // The frame after the change runs nothing, not even the new start.
    update(1);
    EXPECT_EQ(mSite->transition().counter(), MapTransition::kIdle);
    EXPECT_NE(mSite->startScript(), nullptr);
    update(2);
    EXPECT_EQ(mSite->startScript(), nullptr);
    EXPECT_EQ(answer(), before + 1);
}

TEST_F(SiteFlowTest, TheLaterRequestOfAFrameWins)
{
    enterTown();
    mSite->requestMapChange(site("洞窟"), "w/cave", 3);
    mSite->requestMapChange(site("クルメラ"), "w/inn", 7);
    update(MapTransition::kFadeFrames);
    EXPECT_STREQ(mSite->mapFile().text(), "w/inn");
    EXPECT_EQ(playerCell(), "2,3");

    mSite->requestMapChange(site("洞窟"), "w/cave", 3);
    mSite->requestDestinationChoice();
    update(MapTransition::kFadeFrames);
    EXPECT_STREQ(mSite->mapFile().text(), "w/inn");
    EXPECT_NE(dynamic_cast<DestinationChoice*>(mPlay->destination()), nullptr);
}

// A link (cell 7, one step right of the player's cell 6) is followed on the
// frame the player arrives on it, never while the step is under way, and
// only while both scripts are idle.
TEST_F(SiteFlowTest, ALinkIsFollowedOnArrivalWhenTheScriptsAreIdle)
{
    struct Case {
        const char* document;
        bool followed;
    };
    const Case cases[] = {
        {"link 7,w/cave,3; script{ } start{ }", true},
        {"link 7,w/cave,3; script{ sleep{ value 100; } } start{ }", false},
    };
    for (const Case& c : cases) {
        setDocument("w/town", c.document);
        renewSite();
        enterTown();
        walk(1, 0);
        EXPECT_FALSE(mSite->transition().isPending()) << c.document;
        update(1);
        EXPECT_EQ(mSite->transition().isPending(), c.followed) << c.document;
    }
}

// The map document's links first, then the database's for the file: a
// file leads to its map, an exit to the destination choice.
TEST_F(SiteFlowTest, ALinkLeadsWhereItNames)
{
    struct Case {
        int32_t fromX;
        int32_t fromY;
        int32_t dx;
        const char* file;
        int32_t position;
    };
    const Case cases[] = {
        {1, 3, 1, "w/cave", 3}, // the document's link on cell 7
        {4, 3, -1, "", 0},      // its exit on cell 8
        {0, 4, 1, "w/inn", 8},  // the database's on cell 1, to the inn's 0 + 8
    };
    setDocument("w/town", "link 7,w/cave,3; link 8; script{ } start{ }");
    for (const Case& c : cases) {
        renewSite();
        enterTown();
        mSite->player()->setCell(c.fromX, c.fromY);
        walk(c.dx, 0);
        update(1);
        ASSERT_TRUE(mSite->transition().isPending()) << c.file;
        EXPECT_STREQ(mSite->transition().file(), c.file);
        EXPECT_EQ(mSite->transition().position(), c.position) << c.file;
    }
    update(MapTransition::kFadeFrames);
    EXPECT_STREQ(mSite->mapFile().text(), "w/inn");
    EXPECT_EQ(playerCell(), "3,3");
    // Every arrival was on a link: none rolled.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
}

// A link to a map whose field map no source has would end the game when it
// loaded: it is reported as the map loads and never followed.
TEST_F(SiteFlowTest, ALinkToAMissingMapIsReportedWhenTheMapLoadsAndSkipped)
{
    setDocument("w/town", "link 7,w/gone,3; link 8,w/cave,3; script{ } start{ }");
    testing::internal::CaptureStderr();
    renewSite();
    enterTown();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the link of cell 7 in src/data/map/w/town.txt leads to the map w/gone, which does not exist"),
              std::string::npos)
        << log;
    ASSERT_EQ(mSite->links().count(), 1);
    EXPECT_STREQ(mSite->links().at(0)->file.text(), "w/cave");
    walk(1, 0);
    update(1);
    EXPECT_FALSE(mSite->transition().isPending()) << "the player stands on cell 7";
}

// A damaged document that repeats one fault many times writes the first
// lines of it and one line counting the rest, whichever reader finds it.
TEST_F(SiteFlowTest, AFaultRepeatedThroughADocumentIsLoggedAFewTimesThenCounted)
{
    constexpr int32_t kRepeats = 1000;
    const auto repeated = [](const char* piece) {
        std::string text;
        for (int32_t i = 0; i < kRepeats; ++i) {
            text += piece;
        }
        return text;
    };
    const struct {
        const char* what;
        std::function<void()> load;
        const char* line; // what each fault logs
        int32_t faults;
        const char* rest; // the closing line
    } cases[] = {
        {"a map of links to a missing map",
         [&] {
             setDocument("w/town", (repeated("link 7,w/gone,3;") + "script{ } start{ }").c_str());
             renewSite();
             enterTown();
         },
         "leads to the map w/gone, which does not exist", kRepeats, "FieldSite : src/data/map/w/town.txt: "},
        {"a map script of unknown commands",
         [&] {
             setDocument("w/town", ("script{ " + repeated("leap{ }") + " } start{ }").c_str());
             renewSite();
             enterTown();
         },
         "unknown command \"leap\"", kRepeats, "Script : src/data/map/w/town.txt: "},
        {"a table of one record over and over",
         [&] {
             FakeDocuments::set(Database::ToolTable::kPath, repeated("tool{ name 薬草; icon 草; price 8; }").c_str());
             Database::ToolTable tools;
             tools.load();
         },
         "a name that the record 0 has already", kRepeats - 1, "Database : src/data/tool.txt: "},
        {"a picture of shapes that cannot be built",
         [&] {
             FakeDocuments::set("src/picture/broken.txt",
                                ("model{ name main; " + repeated("batch{ type dice; }") + " }").c_str());
             Picture::Container pictures;
             pictures.load("src/picture/broken.txt");
         },
         "ShapeBuilder : ", kRepeats, "Picture : src/picture/broken.txt: "},
        {"a field map whose cells name no map object",
         [&] { loadTerrain(mapSource(40, 25, {{MapTerrain::kObjectLayer, rows(40, 25, "9")}}), "w/damaged"); },
         "MapTerrain : no map object 9", kRepeats, "MapTerrain : src/data/map/w/damaged: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        c.load();
        const std::string log = testing::internal::GetCapturedStderr();
        int32_t lines = 0;
        for (size_t at = log.find(c.line); at != std::string::npos; at = log.find(c.line, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, LineBound::kShown);
        const std::string rest =
            c.rest + std::to_string(c.faults - LineBound::kShown) + " more lines left unsaid\n";
        EXPECT_NE(log.find(rest), std::string::npos) << log.substr(0, 4000);
        EXPECT_LT(log.size(), 20000u);
    }
}

// What a map's script and start hold that the commands cannot read is
// logged naming the map document, as the checker names it.
TEST_F(SiteFlowTest, AMapScriptsLoadReportsNameTheMapDocument)
{
    enterTown();
    setDocument("w/cave", "script{ leap{ } } start{ dance{ } }");
    testing::internal::CaptureStderr();
    mSite->requestMapChange(site("洞窟"), "w/cave", 3);
    update(MapTransition::kFadeFrames);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"Script : src/data/map/w/cave.txt root/script/leap: unknown command \"leap\"",
                             "Script : src/data/map/w/cave.txt root/start/dance: unknown command \"dance\""}) {
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

// A map document's own records stop the game as the database's do, naming
// the document.
TEST_F(SiteFlowTest, ABadRecordOfAMapDocumentEndsTheGameNamingTheDocument)
{
    const struct {
        const char* document;
        const char* message;
    } cases[] = {
        {"encounter{ scene 森; frequency 100; group{ race 竜; } } script{ } start{ }",
         "src/data/map/w/town.txt: an encounter names no race:"},
        {"encounter{ scene 森; frequency 100; group{ priority -1; } } script{ } start{ }",
         "src/data/map/w/town.txt: \"priority\" outside 0 to 9999: \"-1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        setDocument("w/town", c.document);
        renewSite();
        EXPECT_DEATH(enterTown(), c.message);
    }
}

// On the frame the player arrives on a link the map change is already
// asked for, so no battle is rolled there: the change would delete it.
TEST_F(SiteFlowTest, NoEncounterIsRolledOnTheArrivalThatFollowsALink)
{
    setDocument("w/town", "link 8,w/cave,3; script{ } start{ }");
    enterTown();
    mSite->player()->setCell(1, 3);
    walk(1, 0);
    update(1);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"roll"});
    walk(1, 0);
    update(1);
    EXPECT_TRUE(mSite->transition().isPending());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
}

// The player bumps into a chest: it opens on the next frame once the
// scripts are idle; a bump made while a script waits is lost.
TEST_F(SiteFlowTest, AChestThePlayerBumpsIntoOpensOnlyWhenTheScriptsAreIdle)
{
    for (const bool idle : {false, true}) {
        setDocument("w/town", idle ? "script{ } start{ }" : "script{ sleep{ value 100; } } start{ }");
        renewSite();
        enterTown();
        place("宝", "宝箱", 2, 3).setContents(tool("薬草"), 0);
        mSite->player()->addMove(FieldPlayer::kStepFrames, 1, 0);
        mSite->player()->addDelete();
        update(3);
        EXPECT_EQ(mPlay->bag().count(tool("薬草")), idle ? 1 : 0) << idle;
        EXPECT_EQ(mSite->findSymbol("宝") == nullptr, idle);
    }
}

TEST_F(SiteFlowTest, ContainersAreMadeOnlyWhenTheMapLoadsWithItsStart)
{
    mSite->loadMap(site("クルメラ"), "w/town", false);
    EXPECT_EQ(mSite->findSymbol("箱"), nullptr);
    mSite->loadMap(site("クルメラ"), "w/town", true);
    ASSERT_NE(mSite->findSymbol("箱"), nullptr);
    EXPECT_EQ(cell(*mSite->findSymbol("箱")), "2,4");
}

TEST_F(SiteFlowTest, AnotherSiteResetsTheCameraAngleAndTheSameSiteKeepsIt)
{
    setDocument("w/inn", "angle 5; script{ } start{ }");
    enterTown();
    mSite->setAngle(3);
    mSite->loadMap(site("クルメラ"), "w/inn", true);
    EXPECT_EQ(mSite->angle(), 3);
    EXPECT_EQ(mSite->verticalAngle(), 42);
    update(1);
    const Picture::Camera& camera = Picture::Manager::instance()->camera();
    EXPECT_FLOAT_EQ(camera.azimuth.target(), 135.0f);
    EXPECT_FLOAT_EQ(camera.elevation.target(), 42.0f);
    EXPECT_FLOAT_EQ(camera.perspective.target(), 30.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfViewScale.target(), 1.5f);
    mSite->loadMap(site("洞窟"), "w/cave", true);
    EXPECT_EQ(mSite->angle(), FieldSite::kStartAngle);
    EXPECT_EQ(mSite->verticalAngle(), 37);
}

// The map's tilt is declared once with the site's: a turn either way. One
// beyond is left out with a line naming the map.
TEST_F(SiteFlowTest, AMapsAngleIsTakenToATurnEitherWayAndBeyondIsLeftOutNamingTheMap)
{
    const struct {
        const char* angle;
        int32_t pitch;
        const char* line;
    } cases[] = {
        {"360", 37 + 360, nullptr},
        {"-360", 37 - 360, nullptr},
        {"361", 37, "FieldSite : \"angle\" outside -360 to 360: \"361\", left out ( src/data/map/w/inn.txt )"},
        {"-2147483648", 37, "FieldSite : \"angle\" outside -360 to 360: \"-2147483648\", left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        setDocument("w/inn", (std::string("angle ") + c.angle + "; script{ } start{ }").c_str());
        renewSite();
        enterTown();
        testing::internal::CaptureStderr();
        mSite->loadMap(site("クルメラ"), "w/inn", true);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mSite->verticalAngle(), c.pitch);
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
    }
}

TEST_F(SiteFlowTest, TheStartScriptRunsAloneUntilItEnds)
{
    setDocument("w/town", "script{ increase{ name answer; value 1; } } start{ sleep{ value 3; } }");
    mSite->enterSite(*site("クルメラ"));
    int32_t frames = 0;
    while (mSite->startScript() && frames < 10) {
        update(1);
        ++frames;
        EXPECT_EQ(answer(), 0);
    }
    EXPECT_GE(frames, 3);
    update(1);
    EXPECT_EQ(answer(), 1);
}

TEST_F(SiteFlowTest, TheEncounterTransitionHandsTheBattleOverOnItsNinetyFirstFrame)
{
    enterTown();
    mSite->beginEncounter(new FakeBattle);
    const Picture::Camera& camera = Picture::Manager::instance()->camera();
    // 90 frames, fading to black from the 41st.
    for (int32_t frame = 1; frame <= 90; ++frame) {
        update(1);
        ASSERT_EQ(mPlay->battle(), nullptr) << frame;
        ASSERT_EQ(fadeTarget(), frame > 40 ? 255 : 0) << frame;
        // The view narrows at once, then widens past the thirtieth frame,
        // looking down steeply all the while.
        ASSERT_EQ(camera.fieldOfViewScale.target(), frame > 31 ? 5.0f : 0.75f) << frame;
        ASSERT_EQ(camera.elevation.target(), 80.0f) << frame;
    }
    update(1);
    EXPECT_NE(mPlay->battle(), nullptr);
    EXPECT_EQ(mSite->encounterTransition(), nullptr);

    // A map cleared while the transition runs takes its battle with it.
    mSite->beginEncounter(new FakeBattle);
    takeEvents();
    mSite->clear();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"battle deleted"});
}

// A fight that ends hands the field back: the play state resumes the site,
// which lifts the fade, snaps the camera back from the fight's angle, plays
// the track that "BGM" names and, while "energy" is above 0, refills the
// party's EP.
TEST_F(SiteFlowTest, AFightsEndResumesTheFieldsMusicLightCameraAndEnergy)
{
    FakeDocuments::set("bgm/bgm.txt", "町{ file town; loop 0; } 洞{ file cave; loop 0; }");
    Configuration& configuration = Configuration::instance();
    const int32_t option = configuration.BGM.value();
    configuration.BGM.setValue(1);
    BGM::create();
    auto* music = dynamic_cast<OggBGM*>(BGM::instance());
    ASSERT_NE(music, nullptr);
    const auto requested = [music] { return music->requested() ? music->requested()->name.text() : "(silence)"; };
    for (const int32_t energy : {0, 1, -1}) {
        SCOPED_TRACE(energy);
        mPlay->party().reset();
        Member& member = mPlay->party().addMember("剣士アルト");
        ASSERT_GT(member.ep(), 4);
        member.addEP(-4);
        const int32_t spent = member.ep();
        renewSite();
        enterTown();
        music->play("町");
        mPlay->variables().setString("BGM", "洞");
        mPlay->variables().integer("energy") = energy;
        mSite->beginEncounter(new FakeBattle(true));
        update(EncounterTransition::kFrames + 1);
        ASSERT_NE(mPlay->battle(), nullptr);
        ASSERT_EQ(fadeTarget(), 255);
        EXPECT_STREQ(requested(), "(silence)") << "the encounter stops the music";
        Picture::Camera& camera = Picture::Manager::instance()->camera();
        ASSERT_EQ(camera.elevation.target(), 80.0f);

        // The play state's own site from here, as in the game.
        FieldSite& site = *mSite;
        mPlay->setSite(mSite.release());
        mPlay->update();
        EXPECT_EQ(mPlay->battle(), nullptr);
        EXPECT_EQ(fadeTarget(), 0);
        EXPECT_STREQ(requested(), "洞");
        EXPECT_EQ(member.ep(), energy > 0 ? member.status.EP : spent);
        // The field's next frame sets its camera targets, and they are taken
        // at once rather than eased from the fight's.
        camera.elevation.step();
        mPlay->update();
        EXPECT_EQ(camera.elevation.target(), static_cast<float>(site.verticalAngle()));
        EXPECT_EQ(camera.elevation.value(), camera.elevation.target());
        mPlay->setSite(nullptr);
    }
    BGM::destroy();
    configuration.BGM.setValue(option);
}

// On a site marked "spot" the point light follows the player, 32 units above
// it, unless the display is lightened ("omit").
TEST_F(SiteFlowTest, ASpotSiteLightsThePlayerUnlessTheDisplayIsLightened)
{
    Configuration& configuration = Configuration::instance();
    const int32_t omit = configuration.omit.value();
    Picture::Light& light = Picture::Manager::instance()->light(2);
    const struct {
        const char* site;
        int32_t omit;
        bool lit;
    } cases[] = {{"洞窟", 0, true}, {"洞窟", 1, false}, {"クルメラ", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " omit " + std::to_string(c.omit));
        configuration.omit.setValue(c.omit);
        light.resetPointLight();
        light.setColor(Tarvik::Math::Vector3(0.5f, 0.0f, 0.0f));
        renewSite();
        mSite->enterSite(*site(c.site));
        update(2);
        EXPECT_EQ(light.targetLevel(), c.lit ? 0.5f : 0.0f);
        EXPECT_EQ(light.color().y, c.lit ? 1.0f : 0.0f);
        if (c.lit) {
            Tarvik::Math::Vector3 above = mSite->player()->instance()->worldPosition();
            above.z += 32.0f;
            Picture::Light probe;
            probe.setPosition(above);
            EXPECT_FLOAT_EQ(light.position().x, probe.position().x);
            EXPECT_FLOAT_EQ(light.position().y, probe.position().y);
            EXPECT_FLOAT_EQ(light.position().z, probe.position().z);
            EXPECT_EQ(light.color().x, 1.0f);
            EXPECT_EQ(light.color().z, 1.0f);
        }
    }
    configuration.omit.setValue(omit);
}

// --- the player's input ---

TEST_F(SiteFlowTest, ADirectionQueuesOneStepOfFifteenOrTwentyTwoFramesWhenThePlayerStands)
{
    enterTown();
    FieldPlayer::Input input;
    input.direction = Buttons::kUp;
    mSite->updatePlayer(input);
    ASSERT_EQ(mSite->player()->commands().count(), 2);
    const MotionCommand& move = *mSite->player()->commands().get(0);
    EXPECT_STREQ(move.name.text(), "move");
    EXPECT_EQ(move.time, 15);
    // The start angle 6 looks along +x and +y: up walks +x.
    EXPECT_EQ(move.parameters[0], 1);
    EXPECT_EQ(move.parameters[1], 0);
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->player()->commands().count(), 2);

    update(FieldPlayer::kStepFrames + 1);
    ASSERT_FALSE(mSite->player()->hasCommands());
    input.slow = true;
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->player()->commands().get(0)->time, 22);
}

TEST_F(SiteFlowTest, TheRotationButtonsTurnTheCameraUnlessTheAngleIsFixed)
{
    enterTown();
    FieldPlayer::Input input;
    input.turnUp = true;
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->angle(), 7);
    input = FieldPlayer::Input();
    input.turnDown = true;
    mSite->setFixAngle(true);
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->angle(), 7);
    mSite->setFixAngle(false);
    for (int32_t i = 0; i < 9; ++i) {
        mSite->updatePlayer(input);
    }
    // The angle keeps within one turn. Past its end the camera, moved by the
    // same whole turn, eases on 30 degrees from where it stands to the new
    // yaw rather than back round the turn.
    EXPECT_EQ(mSite->angle(), 10);
    SmoothValue& azimuth = Picture::Manager::instance()->camera().azimuth;
    mSite->setAngle(0);
    azimuth.snap();
    azimuth.setTarget(mSite->yaw());
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->angle(), 11);
    EXPECT_FLOAT_EQ(azimuth.value() - mSite->yaw(), 30.0f);
    input = FieldPlayer::Input();
    input.turnUp = true;
    mSite->updatePlayer(input);
    EXPECT_EQ(mSite->angle(), 0);
    EXPECT_FLOAT_EQ(azimuth.value() - mSite->yaw(), 0.0f);
}

TEST_F(SiteFlowTest, TheCampMenuOpensWithTheMapsSaveModeOverTheSites)
{
    FieldPlayer::Input input;
    input.camp = true;
    enterTown();
    mSite->updatePlayer(input);
    setDocument("w/town", "save 2; script{ } start{ }");
    mSite->loadMap(site("クルメラ"), "w/town", false);
    mSite->updatePlayer(input);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"camp saving 0 memory 1", "camp saving 1 memory 0"}));
    EXPECT_NE(mPlay->campMenu(), nullptr);
}

TEST_F(SiteFlowTest, AScriptsCameraTargetAndPitchLastUntilTheNextInputFrame)
{
    enterTown();
    FieldSymbol& other = place("村人", "村人", 3, 3);
    mSite->setCameraTarget(&other);
    mSite->setVerticalAngle(70);
    mSite->updatePlayer(FieldPlayer::Input());
    EXPECT_EQ(mSite->cameraTarget(), mSite->player());
    EXPECT_EQ(mSite->verticalAngle(), 37);
}

// Links whose arrivals stand on links back would send the party round for
// ever, behind a black screen: the sixteenth arrival at one cell ends the
// program naming the maps, and the fifteen before it go through.
TEST_F(SiteFlowTest, LinksThatSendThePartyRoundForEverEndTheProgramNamingTheMaps)
{
    setDocument("w/town", "link 6,w/cave,7; script{ } start{ }");
    setDocument("w/cave", "link 7,w/town,6; script{ } start{ }");
    renewSite();
    EXPECT_DEATH(
        {
            mSite->enterSite(*site("クルメラ"));
            mSite->requestMapChange(site("クルメラ"), "w/town", 6);
            update(40 * (MapTransition::kFadeFrames + 2));
        },
        "FieldSite : the party is sent to the position 6 of the map src/data/map/w/town 16 times without standing "
        "free: the start scripts or the links of the maps w/town, w/cave send it round for ever");
}

// A party that no cell of its map can carry would stand in a black void:
// the arrival on a map without that number, on one whose cells carry no
// numbers, on one whose file is cut short, ends the program naming the map
// and the position.
TEST_F(SiteFlowTest, APartyThatNoCellCarriesEndsTheProgramNamingTheMap)
{
    enterTown();
    writeMap(mapSource(5, 5, {}), "w/empty");
    FieldMapText cut;
    ASSERT_TRUE(cut.parse(openField(), nullptr));
    writeFile("src/data/map/w/cut.fmf", cut.fileBytes().substr(0, 30));
    writeMap(openField("0x700"), "w/void");
    const struct {
        const char* file;
        int32_t position;
        const char* message;
    } cases[] = {
        {"w/cave", 99, "FieldSite : no cell of the map src/data/map/w/cave.fmf carries the party's position 99"},
        {"w/empty", 3, "FieldSite : no cell of the map src/data/map/w/empty.fmf carries the party's position 3"},
        {"w/cut", 3, "FieldSite : no cell of the map src/data/map/w/cut.fmf carries the party's position 3"},
        {"w/void", 3,
         "FieldSite : the cell \\(3, 4\\) of the map src/data/map/w/void.fmf that carries the party's position 3 has "
         "no chip of src/picture/map/list.txt"},
    };
    for (const auto& c : cases) {
        setDocument(c.file, kCounting);
        EXPECT_DEATH(
            {
                mSite->requestMapChange(site("洞窟"), c.file, c.position);
                update(MapTransition::kFadeFrames);
            },
            c.message);
    }
    // The parent went nowhere.
    EXPECT_STREQ(mSite->mapFile().text(), "w/town");
}
