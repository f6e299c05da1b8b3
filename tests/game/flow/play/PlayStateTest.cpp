#include "PlayDocuments.h"
#include "RecordingManager.h"

#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveServices.h"
#include "interface/menu/MenuWindow.h"
#include "member/Member.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount; int clear;"
                              " int answer; int battleResult; int encounter; str BGM; str motto;"
                              " class{ inheritable; int loop; int kept; }"
                              " class{ name materials; int 薬草; } class{ name onSale; int 薬草; }"
                              " class{ name 洞窟; int 固定; int レベル; }";
// What runs before the first wait takes effect, nothing after it.
constexpr const char* kStart = "let{ name progress; value 10; } flagOn{ name started; }"
                               " sleep{ value 3; } let{ name progress; value 99; }";
constexpr const char* kSites = R"(
site{ name クルメラ; file w/town; BGM 町; position 1; save 1; encounter{ none; } }
site{ name オープニング; file w/opening; BGM 序; position 2; save 0; encounter{ none; } }
site{ name 洞窟; file w/cave; BGM 洞; position 3; save 1; encounter{ none; } }
)";

std::vector<std::string> gEvents;

std::string text(const Nml::Element& element)
{
    std::string out;
    element.write(out, -1);
    return out;
}

// The modes as recording doubles: each update answers its next scripted
// result (0 when the script runs out) and notes its name.
struct Results {
    std::vector<int32_t> values;
    int32_t next()
    {
        if (values.empty()) {
            return 0;
        }
        const int32_t value = values.front();
        values.erase(values.begin());
        return value;
    }
};

class FakeBattle : public PlayModes::Battle {
public:
    ~FakeBattle() override { gEvents.push_back("battle deleted"); }
    int32_t update() override
    {
        gEvents.push_back("battle");
        return results.next();
    }
    int32_t currentTurn() const override { return 0; }
    int32_t livingUnitCount(int32_t) const override { return 0; }
    const Unit* findUnit(const char*) const override { return nullptr; }
    int32_t unitHp(const Unit&) const override { return 0; }
    float unitHpRatio(const Unit&) const override { return 0.0f; }
    void aimCameraAt(const char*) override {}
    Results results;
};

class FakeCamp : public PlayModes::CampMenu {
public:
    ~FakeCamp() override { gEvents.push_back("camp deleted"); }
    int32_t update() override
    {
        gEvents.push_back("camp");
        return results.next();
    }
    Results results;
};

class FakeDestination : public PlayModes::DestinationChoice {
public:
    ~FakeDestination() override { gEvents.push_back("destination deleted"); }
    int32_t update() override
    {
        gEvents.push_back("destination");
        return results.next();
    }
    Results results;
};

// Saves the site's name as the field does; loading takes it back.
class FakeSite : public PlayModes::FieldSite {
public:
    ~FakeSite() override { gEvents.push_back("site deleted"); }
    int32_t update() override
    {
        gEvents.push_back("site");
        return results.next();
    }
    const Database::Site* siteRecord() const override { return record; }
    void enterSite(const Database::Site& site) override
    {
        record = &site;
        gEvents.push_back(std::string("enter ") + site.name.text());
    }
    void resume() override { gEvents.push_back("resume"); }
    const char* encounterScene() const override { return ""; }
    void beginEncounter(PlayModes::Battle* battle) override { delete battle; }
    void save(Nml::Element& element) const override { element.addAttribute("site", record->name.text()); }
    bool load(const Nml::Element& element, String&) override
    {
        seenWhileLoading = ScriptHost::playState();
        record = Database::instance()->sites().find(element.findAttribute("site")->value(0));
        gEvents.push_back("load");
        return true;
    }
    bool isTouching(const char*, const char*) const override { return false; }
    const FieldSymbol* findSymbol(const char*) const override { return nullptr; }
    bool isStandingOn(const char*, int32_t) const override { return false; }
    bool isStepping(const char*, int32_t) const override { return false; }

    const Database::Site* record = nullptr;
    Results results;
    // The game the expressions read while the field was being read.
    static inline const ScriptHost::PlayState* seenWhileLoading = nullptr;
};

PlayModes::FieldSite* makeSite(PlayState&)
{
    return new FakeSite;
}

// The picture manager over the recording device: message windows measure
// their texts in its fonts.
class PlayStateTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
        PlayDocuments::install(kHead, kSites, kStart);
        PlayModes::setFieldSiteMaker(makeSite);
        gEvents.clear();
    }

    void TearDown() override
    {
        PlayModes::setFieldSiteMaker(nullptr);
        GameRandom::destroy();
        PlayDocuments::uninstall();
        Picture::Manager::destroy();
        RecordingManager::TearDown();
    }

    static const Database::Tool* tool(const char* fullName) { return Database::instance()->tools().find(fullName); }

    static FakeSite& site(PlayState& state) { return *static_cast<FakeSite*>(state.site()); }
    static std::vector<std::string> takeEvents() { return std::exchange(gEvents, {}); }

    // A game with a bit of everything the save holds.
    static void fill(PlayState& state)
    {
        state.party().addMember("剣士アルト");
        state.party().addMember("術師マリカ");
        state.bag().add(tool("薬草"));
        state.bag().add(tool("薬草"));
        state.log().add("始まりの日");
        state.log().add("二日目");
        state.variables().setString("motto", "前へ");
        state.variables().integer("score") = 120;
        state.variables().integer("loop") = 2;
        for (int32_t i = 0; i < 70; ++i) {
            state.playTime().tick();
        }
    }

    // The play state's own elements of a save document, head left out.
    static std::string body(const Nml::Element& root)
    {
        std::string out;
        for (int32_t i = 0; i < root.childCount(); ++i) {
            if (!root.child(i)->name().equals("head")) {
                out += text(*root.child(i));
            }
        }
        return out;
    }
};

TEST_F(PlayStateTest, ANewGameRunsTheStartScriptUpToItsFirstWaitAndEntersTheFirstSite)
{
    PlayState state;
    EXPECT_EQ(state.variables().integerValue("progress"), 10);
    EXPECT_TRUE(state.variables().flag("started"));
    EXPECT_EQ(state.variables().integerValue("score"), 0);
    EXPECT_EQ(state.playTime().frames(), 0);
    EXPECT_EQ(state.log().count(), 0);
    ASSERT_NE(state.site(), nullptr);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"enter クルメラ"}));
    EXPECT_EQ(state.battle(), nullptr);
    EXPECT_EQ(state.campMenu(), nullptr);
    EXPECT_EQ(state.destination(), nullptr);
}

// A new game whose site the table lacks would never arrive anywhere.
TEST_F(PlayStateTest, ANewGameWhoseSiteTheTableLacksEndsTheProgramNamingIt)
{
    PlayDocuments::uninstall();
    PlayDocuments::install(kHead, "site{ name 洞窟; file w/cave; BGM 洞; position 3; save 1; encounter{ none; } }",
                           kStart);
    EXPECT_DEATH({ PlayState state; }, "PlayState : a new game starts at the site \".*\", which src/data/map/list.txt "
                                       "lacks");
}

TEST_F(PlayStateTest, ASaveLoadsBackToTheSameSaveThroughTheSaveDocument)
{
    PlayState state;
    fill(state);
    SaveDocument document;
    document.build(state);
    const std::string saved = body(document);
    EXPECT_EQ(saved.find("system{count 70,0;}flag{"), 0u) << saved;
    EXPECT_NE(saved.find("log{始まりの日;二日目;}party{"), std::string::npos) << saved;
    EXPECT_NE(saved.find("bag{薬草 2;}field{site クルメラ;}"), std::string::npos) << saved;

    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(document));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"enter クルメラ", "load", "resume"}));
    EXPECT_EQ(loaded->party().memberCount(), 2);
    EXPECT_STREQ(loaded->variables().stringValue("motto"), "前へ");
    SaveDocument again;
    again.build(*loaded);
    EXPECT_EQ(body(again), saved);
}

// The save's writer never holds more than its reader takes: an integer set
// past its range, whatever set it, is saved within it and loads back.
TEST_F(PlayStateTest, AnIntegerSetPastItsRangeIsSavedWithinItAndLoadsBack)
{
    PlayState state;
    fill(state);
    state.variables().integer("score") = -50;
    state.variables().integer("energy") = INT32_MAX;
    SaveDocument document;
    testing::internal::CaptureStderr();
    document.build(state);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("VariableStore : the integer score -50 is saved as 0"), std::string::npos) << log;
    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(document));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->variables().integerValue("score"), 0);
    EXPECT_EQ(loaded->variables().integerValue("energy"), 10000);
}

TEST_F(PlayStateTest, WithoutAFieldSiteTheSaveHasNoFieldAndLoadsWithoutOne)
{
    PlayModes::setFieldSiteMaker(nullptr);
    PlayState state;
    state.party().addMember("剣士アルト");
    ASSERT_EQ(state.site(), nullptr);
    Nml::Document document;
    state.save(*document.addChild("save"));
    const Nml::Element& root = *document.child(0);
    EXPECT_EQ(root.childCount(), 5);
    EXPECT_EQ(root.findChild("field"), nullptr);
    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(root));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->site(), nullptr);
}

TEST_F(PlayStateTest, ASaveWithTheClearFlagStartsTheNextLoopKeepingInheritableIntegers)
{
    PlayState state;
    fill(state);
    state.variables().integer("clear") = 1;
    state.variables().integer("kept") = 7;
    Nml::Document document;
    state.save(*document.addChild("save"));
    takeEvents();

    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(*document.child(0)));
    ASSERT_NE(loaded, nullptr);
    // The field is not read: the loop starts at the opening.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"enter オープニング"}));
    const VariableStore& variables = loaded->variables();
    EXPECT_EQ(variables.integerValue("loop"), 3);
    EXPECT_EQ(variables.integerValue("kept"), 7);
    EXPECT_EQ(variables.integerValue("score"), 0);
    EXPECT_EQ(variables.integerValue("clear"), 0);
    EXPECT_STREQ(variables.stringValue("motto"), "");
    // The start script ran again.
    EXPECT_EQ(variables.integerValue("progress"), 10);
    EXPECT_EQ(loaded->party().rosterCount(), 0);
    EXPECT_EQ(loaded->bag().entryCount(), 0);
    EXPECT_EQ(loaded->log().count(), 0);
    EXPECT_EQ(loaded->playTime().frames(), 0);
}

// The loop a cleared save starts and the count of a gathered material may
// stand at the end of the int range; the next loop and the next find leave
// them there.
TEST_F(PlayStateTest, TheLoopAndAGatheredMaterialStopAtTheEndOfTheIntRange)
{
    PlayState state;
    fill(state);
    state.variables().integer("clear") = 1;
    state.variables().integer("loop") = INT32_MAX;
    Nml::Document document;
    state.save(*document.addChild("save"));
    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(*document.child(0)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->variables().integerValue("loop"), INT32_MAX);

    GameRandom::destroy();
    GameRandom::createSeeded(1);
    loaded->variables().integer("materials.薬草") = INT32_MAX;
    loaded->addMaterial(tool("薬草"));
    EXPECT_EQ(loaded->variables().integerValue("materials.薬草"), INT32_MAX);
}

// From the first step of a new game, a new loop and a load, the expressions
// read the game being built: the start script reads back what it set, the
// field being read sees its game, and once built the game is left to
// whoever runs it.
TEST_F(PlayStateTest, TheExpressionsReadTheGameBeingBuilt)
{
    FakeDocuments::set(PlayState::kStartScriptPath,
                       "let{ name progress; value 7; } let{ name answer; value int(progress)+1; }");
    PlayState state;
    EXPECT_EQ(state.variables().integerValue("answer"), 8) << "a new game";
    EXPECT_EQ(ScriptHost::sequence(), nullptr);

    state.variables().integer("answer") = 0;
    state.party().addMember("剣士アルト");
    Nml::Document saved;
    state.save(*saved.addChild("save"));
    std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(*saved.child(0)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FakeSite::seenWhileLoading, &loaded->scriptHost()) << "a load";

    state.variables().integer("clear") = 1;
    Nml::Document cleared;
    state.save(*cleared.addChild("save"));
    std::unique_ptr<PlayState> loop(SaveServices::newPlayState(*cleared.child(0)));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->variables().integerValue("answer"), 8) << "a new loop";
    EXPECT_EQ(ScriptHost::sequence(), nullptr);
}

TEST_F(PlayStateTest, ASaveNamingWhatTheGameLacksIsRefused)
{
#define PARTY "party{ member 剣士アルト,0,0; ghost{ name 剣士アルト; status{ HP 10; } } } "
    const char* const good = PARTY "bag{ 薬草 1; } field{ site クルメラ; }";
    const char* const tooMany = PARTY "bag{ 薬草 2147483647; } field{ site クルメラ; }";
    const struct {
        const char* save;
        bool loads;
        const char* integers = "";
        // Whether the save dialog lists it as a save rather than a damaged
        // slot, before any name is looked up.
        bool listed = true;
    } cases[] = {
        {good, true},
        {PARTY "bag{ 薬草 1; } field{ site 月面; }", false},
        {PARTY "bag{ 金塊 1; } field{ site クルメラ; }", false},
        {"party{ member 魔王,0,0; ghost{ name 魔王; status{ HP 10; } } } bag{ } field{ site クルメラ; }", false},
        {"bag{ } field{ site クルメラ; }", false},
        // Without its field a game would load into nothing; a cleared story
        // starts its next loop and needs none.
        {PARTY "bag{ 薬草 1; }", false, "", false},
        {PARTY "bag{ 薬草 1; }", true, "clear 1;"},
        // With no member every fight is lost before its first turn: a party
        // whose slots name no character of its roster is none.
        {"party{ } bag{ 薬草 1; } field{ site クルメラ; }", false, "", false},
        {"party{ member 剣士アルト,0,0; } bag{ 薬草 1; } field{ site クルメラ; }", false, "", false},
        {"party{ ghost{ name 剣士アルト; status{ HP 10; } } } bag{ 薬草 1; } field{ site クルメラ; }", false, "",
         false},
        // Counts and integers beyond what the game keeps.
        {tooMany, false, "", false},
        {good, true, "score 2147483647; winCount -2147483648;"},
        {good, false, "score 2147483648;", false},
        {good, false, "winCount -99999999999;", false},
        // What the game computes with, at the ends of what it stands for
        // and past them.
        {good, true, "progress 100; energy -2147483648; 洞窟.レベル 100;"},
        {good, true, "progress 0; energy 10000; 洞窟.レベル 0;"},
        {good, false, "progress 23860919;", false},
        {good, false, "progress -1;", false},
        {good, false, "energy 10001;", false},
        {good, false, "洞窟.レベル 101;", false},
    };
#undef PARTY
    for (const auto& c : cases) {
        Nml::Document document;
        std::string root = std::string("save{ system{ count 5,0; } flag{ integer{ ") + c.integers +
                           " } string{ } boolean{ } } log{ } " + c.save + " }";
        ASSERT_GE(document.parse(root.c_str(), true), 0) << root;
        std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(*document.child(0)));
        EXPECT_EQ(loaded != nullptr, c.loads) << c.save << c.integers;
        EXPECT_EQ(SaveServices::isPlayable(*document.child(0)), c.listed) << c.save << c.integers;
    }
}

TEST_F(PlayStateTest, LevelsAndEnergyFollowTheProgressOrTheSitesFixedLevel)
{
    const struct {
        int32_t progress;
        int32_t fixed;
        int32_t level;
        int32_t encounterLevel;
        int32_t maxEnergy;
    } cases[] = {
        {0, 0, 0, 15, 1000},     {10, 0, 0, 23, 1900},    {50, 0, 0, 57, 5500},
        {100, 0, 0, 100, 10000}, {50, 1, 100, 100, 5500}, {50, 1, 0, 15, 5500},
        // Set past its range by something other than a script or a save,
        // the progress still gives numbers held in the int range.
        {-12, 0, 0, 4, 1},       {INT32_MAX, 0, 0, 1000000000, INT32_MAX},
    };
    PlayState state;
    const Database::Site* cave = Database::instance()->sites().find("洞窟");
    site(state).record = cave;
    VariableStore& variables = state.variables();
    for (const auto& c : cases) {
        variables.integer("progress") = c.progress;
        variables.integer("洞窟.固定") = c.fixed;
        variables.integer("洞窟.レベル") = c.level;
        EXPECT_EQ(state.encounterLevel(), c.encounterLevel) << c.progress << " " << c.fixed << " " << c.level;
        EXPECT_EQ(state.maxEnergy(), c.maxEnergy) << c.progress;
    }
    variables.integer("洞窟.固定") = 0;
    variables.integer("progress") = 25;
    EXPECT_FLOAT_EQ(state.levelRatio(), 0.25f);
    EXPECT_FLOAT_EQ(state.progressRatio(), 0.25f);
}

TEST_F(PlayStateTest, MaterialsGoOnSaleByTheSeededLotteryAndThenStopCounting)
{
    constexpr int32_t kSeed = 1234;
    // The draw that wins, replayed from the same seed: chance m^2 / (m^2 + 400).
    GameRandom::createSeeded(kSeed);
    int32_t winning = 0;
    for (int32_t m = 1; winning == 0; ++m) {
        const float chance = static_cast<float>(m * m) / static_cast<float>(m * m + 400);
        if (GameRandom::instance()->getFloat(1.0f) < chance) {
            winning = m;
        }
    }
    GameRandom::destroy();
    GameRandom::createSeeded(kSeed);

    PlayState state;
    const Database::Tool* herb = tool("薬草");
    for (int32_t m = 1; m < winning; ++m) {
        state.addMaterial(herb);
    }
    EXPECT_EQ(state.variables().integerValue("onSale.薬草"), 0);
    EXPECT_EQ(state.messageCount(), 0);
    state.addMaterial(herb);
    EXPECT_EQ(state.variables().integerValue("materials.薬草"), winning);
    EXPECT_EQ(state.variables().integerValue("onSale.薬草"), 1);
    ASSERT_EQ(state.messageCount(), 1);
    ASSERT_EQ(state.message(0).widgetCount(), 1);
    EXPECT_STREQ(static_cast<const Widget::Text*>(state.message(0).widget(0))->text().text(), PlayState::kNewStockText);
    state.addMaterial(herb);
    EXPECT_EQ(state.variables().integerValue("materials.薬草"), winning);
}

TEST_F(PlayStateTest, OneModeRunsEachFrameBattleThenCampThenDestinationThenSite)
{
    PlayState state;
    auto* battle = new FakeBattle;
    battle->results.values = {0, 1};
    auto* camp = new FakeCamp;
    camp->results.values = {1};
    auto* destination = new FakeDestination;
    destination->results.values = {0, 1};
    state.setBattle(battle);
    state.setCampMenu(camp);
    state.setDestination(destination);
    takeEvents();

    for (int32_t frame = 0; frame < 6; ++frame) {
        state.update();
        if (frame == 4) {
            // The choice has put the new site in place before it ended.
            state.setSite(new FakeSite);
        }
    }
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"battle", "battle", "battle deleted", "resume", // the site is resumed
                                        "camp", "camp deleted",                         //
                                        "site deleted", "destination",                  // the old site goes first
                                        "destination", "destination deleted",           //
                                        "site"}));
    EXPECT_EQ(state.playTime().frames(), 6);
}

// Whatever lit the lights last frame, a play-state frame gives the four
// their roles back: the key and under lights far off at their distances, the
// point light fading out from where it was, the back light behind the
// camera's look-at point. The levels go on easing as they were.
TEST_F(PlayStateTest, AFrameGivesTheFourLightsTheirRolesBack)
{
    using Tarvik::Math::Vector3;
    PlayState state;
    Picture::Manager& pictures = *Picture::Manager::instance();
    pictures.beginFrame();
    pictures.beginFrame();
    const float pointLevel = pictures.light(2).level();
    ASSERT_LT(pointLevel, 1.0f) << "the point light has begun fading";
    const Vector3 pointPosition(1.0f, 2.0f, 3.0f);
    const Vector3 pointColor(0.25f, 0.5f, 0.75f);
    pictures.light(2).setPosition(Vector3(400.0f, 800.0f, 1200.0f));
    pictures.light(2).setColor(pointColor);
    pictures.light(2).setTargetLevel(1.0f);
    for (int32_t i : {0, 1, 3}) {
        pictures.light(i).setColor(Vector3(1.0f, 0.0f, 0.0f));
        pictures.light(i).setPosition(Vector3(0.0f));
    }

    state.update();

    const Picture::Camera& camera = pictures.camera();
    Vector3 behind;
    behind.setSub(camera.eye(), camera.lookAt());
    behind.normalize();
    Vector3 back = camera.lookAt();
    back.madd(behind, -64.0f);
    const struct {
        Vector3 position;
        float intensity;
        Vector3 color;
        float level;
        float target;
    } expected[] = {
        {Vector3(-5000.0f, -10000.0f, 10000.0f), 15000.0f, Vector3(1.0f), 1.0f, 1.0f},
        {Vector3(2500.0f, 5000.0f, -10000.0f), 0.8f * std::sqrt(131250000.0f), Vector3(1.0f, 0.5f, 0.0f), 1.0f, 1.0f},
        {pointPosition, 0.32f, pointColor, pointLevel, 0.0f},
        {back, 64.0f, Vector3(1.0f), 1.0f, 1.0f},
    };
    for (int32_t i = 0; i < Picture::Manager::kLightCount; ++i) {
        const Picture::Light& light = pictures.light(i);
        const auto& e = expected[i];
        EXPECT_NEAR(light.position().x, e.position.x, 1e-3f) << "light " << i;
        EXPECT_NEAR(light.position().y, e.position.y, 1e-3f) << "light " << i;
        EXPECT_NEAR(light.position().z, e.position.z, 1e-3f) << "light " << i;
        EXPECT_FLOAT_EQ(light.intensity(), e.intensity) << "light " << i;
        EXPECT_FLOAT_EQ(light.color().x, e.color.x) << "light " << i;
        EXPECT_FLOAT_EQ(light.color().y, e.color.y) << "light " << i;
        EXPECT_FLOAT_EQ(light.color().z, e.color.z) << "light " << i;
        EXPECT_FLOAT_EQ(light.level(), e.level) << "light " << i;
        EXPECT_FLOAT_EQ(light.targetLevel(), e.target) << "light " << i;
    }
}

TEST_F(PlayStateTest, ExpendingAToolTakesFromTheBagFirstThenFromTheFirstWearer)
{
    PlayState state;
    state.party().addMember("剣士アルト");
    state.party().addMember("術師マリカ");
    const Database::Tool* helmet = tool("兜");
    state.bag().add(helmet);
    EXPECT_EQ(state.toolCount(helmet), 3);
    state.expendTool(helmet);
    EXPECT_EQ(state.bag().count(helmet), 0);
    EXPECT_EQ(state.toolCount(helmet), 2);
    state.expendTool(helmet);
    EXPECT_EQ(state.party().slot(0).member->equipment[3], nullptr);
    EXPECT_EQ(state.party().slot(1).member->equipment[3], helmet);
    state.expendTool(helmet);
    state.expendTool(helmet);
    EXPECT_EQ(state.toolCount(helmet), 0);
    EXPECT_EQ(state.totalToolCount(helmet), 0);
}

} // namespace
