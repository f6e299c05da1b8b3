#include "SiteFixture.h"

#include "database/variables/VariableStore.h"
#include "field/site/FieldCommands.h"
#include "field/site/MapTransition.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "picture/math/GameMath.h"
#include "picture/manager/Manager.h"
#include "script/Script.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

namespace {

constexpr const char* kScriptPath = "src/test/field.txt";

std::string queue(const FieldSymbol& symbol)
{
    std::string text;
    for (List<MotionCommand>::Iterator i(symbol.commands()); !i.atEnd(); i.next()) {
        text += (text.empty() ? "" : " ") + std::string(i.current()->name.text());
    }
    return text;
}

// The field commands on a site that is the play state's field, as the
// scripts reach it.
class FieldCommandsTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        registerFieldCommands();
        // The play state owns the site from here on; the fixture's pointer
        // only reaches it.
        mField = mSite.get();
        mPlay->setSite(mField);
        Picture::Manager::create(800, 600);
    }

    void TearDown() override
    {
        mPlay->setSite(nullptr);
        (void)mSite.release();
        Picture::Manager::destroy();
        SiteTest::TearDown();
    }

    // Loads the script (what it reports is returned) and runs it to its end
    // or its first wait.
    std::string run(const char* text)
    {
        FakeDocuments::set(kScriptPath, text);
        testing::internal::CaptureStderr();
        mScript.loadFile(kScriptPath, mPlay->scriptHost());
        const std::string log = testing::internal::GetCapturedStderr();
        mScript.run(mPlay->scriptHost());
        return log;
    }

    // The same, giving what the run logs.
    std::string runLogged(const char* text)
    {
        FakeDocuments::set(kScriptPath, text);
        mScript.loadFile(kScriptPath, mPlay->scriptHost());
        testing::internal::CaptureStderr();
        mScript.run(mPlay->scriptHost());
        return testing::internal::GetCapturedStderr();
    }

    // An open field of grass whose cells carry the numbers 0 .. 35, loaded
    // as the site loads a map of "w/town" (whose chests' flags name it).
    void loadNumberedMap()
    {
        std::string numbers;
        for (int32_t y = 0; y < 6; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                numbers += std::to_string(y * 6 + x) + (x + 1 < 6 ? " " : "\n");
            }
        }
        loadSiteMap(mapSource(6, 6, {{4, numbers}}));
    }

    bool standsOn(const FieldSymbol& symbol, int32_t number) const
    {
        const MapCell* cell = mField->terrain().findCell(number);
        return cell && cell->x == symbol.x() && cell->y == symbol.y();
    }

    static float yaw(const FieldSymbol& symbol) { return symbol.instance()->rotation.z.value(); }

    Script mScript;
    FieldSite* mField = nullptr;
};

TEST_F(FieldCommandsTest, TheCameraCommandsSetTheFieldsAngles)
{
    run("setAngle{ value 2; } setVerticalAngle{ value 50; } fixAngle{ value 1; }");
    EXPECT_EQ(mField->angle(), 2);
    EXPECT_EQ(mField->verticalAngle(), 50);
    EXPECT_TRUE(mField->isAngleFixed());
    run("fixAngle{ value 0; } setAngle{ value 6; }");
    EXPECT_FALSE(mField->isAngleFixed());
    EXPECT_FLOAT_EQ(mField->yaw(), 225.0f);
}

TEST_F(FieldCommandsTest, ChangeMapPutsThePlayerOnTheCellOnThe32ndFrame)
{
    loadNumberedMap();
    std::string numbers;
    for (int32_t i = 0; i < 16; ++i) {
        numbers += std::to_string(i) + (i % 4 < 3 ? " " : "\n");
    }
    writeMap(mapSource(4, 4, {{4, numbers}}), "w/cave");
    FakeDocuments::set("src/data/map/w/cave.txt", "script{ } start{ }");
    run("changeMap{ file w/cave; position 3; }");
    for (int32_t frame = 1; frame < 32; ++frame) {
        mField->update();
        ASSERT_STREQ(mField->mapFile().text(), "w/town") << frame;
    }
    mField->update();
    EXPECT_STREQ(mField->mapFile().text(), "w/cave");
    ASSERT_NE(mField->player(), nullptr);
    EXPECT_TRUE(standsOn(*mField->player(), 3));
}

// A start script that changes to its own map runs again at every arrival,
// and the party never stands on the map: the sixteenth arrival at the cell
// ends the program naming the map.
TEST_F(FieldCommandsTest, AStartThatChangesToItsOwnMapForEverEndsTheProgram)
{
    loadNumberedMap();
    FakeDocuments::set("src/data/map/w/town.txt", "script{ } start{ changeMap{ file w/town; position 3; } }");
    EXPECT_DEATH(
        {
            run("changeMap{ file w/town; position 3; }");
            for (int32_t frame = 0; frame < 20 * (MapTransition::kFadeFrames + 2); ++frame) {
                mField->update();
            }
        },
        "FieldSite : the party is sent to the position 3 of the map src/data/map/w/town 16 times without standing "
        "free: the start scripts or the links of the maps w/town send it round for ever");
}

TEST_F(FieldCommandsTest, AScriptCreatesMovesAndTurnsASymbol)
{
    loadNumberedMap();
    run("createSymbol{ name 村人; position 7; angle 1; }"
        " createSymbol{ name 番犬; type 犬; position 9; angle 0; }"
        " move{ name 村人; command{ name move; time 15; parameter 1,0; number 3; } command{ name delete; time 0; } }");
    FieldSymbol* villager = mField->findSymbol("村人");
    FieldSymbol* dog = mField->findSymbol("番犬");
    ASSERT_NE(villager, nullptr);
    ASSERT_NE(dog, nullptr);
    EXPECT_STREQ(villager->type()->name.text(), "村人");
    EXPECT_STREQ(dog->type()->name.text(), "犬");
    EXPECT_TRUE(standsOn(*villager, 7));
    EXPECT_FLOAT_EQ(yaw(*villager), 90.0f);
    EXPECT_EQ(queue(*villager), "move move move delete");

    run("rotateSymbol{ name 番犬; value 45; } changeSymbol{ name 村人; type 犬; }");
    EXPECT_FLOAT_EQ(yaw(*dog), 45.0f);
    EXPECT_STREQ(villager->type()->name.text(), "犬");
    run("aimSymbol{ name 番犬; target 村人; }");
    // The villager stands two cells to the dog's left, on the same row.
    EXPECT_FLOAT_EQ(yaw(*dog), 180.0f);

    run("destroySymbol{ name 番犬; } destroySymbol{ name 番犬; }");
    EXPECT_EQ(mField->findSymbol("番犬"), nullptr);
}

// A solid symbol made where the party or a solid symbol stands takes the
// nearest free cell it could walk to, with one log line; a door, a chest and
// a symbol that lets others through stand where they are made.
TEST_F(FieldCommandsTest, ASymbolMadeOnAnOccupiedCellStandsOnTheNearestFreeOne)
{
    loadNumberedMap();
    mField->placePlayerAt(14);
    const auto cellsOf = [&](std::initializer_list<int32_t> numbers) {
        std::set<std::string> cells;
        for (int32_t number : numbers) {
            const MapCell* at = mField->terrain().findCell(number);
            cells.insert(std::to_string(at->x) + "," + std::to_string(at->y));
        }
        return cells;
    };
    std::string log = runLogged("createSymbol{ name アルト; type 村人; position 14; angle 2; } createSymbol{ name 箱; "
                                "type 宝箱; position 14; angle 0; } createSymbol{ name 札; type 看板; position 14; "
                                "angle 0; } createDoor{ position 14; angle 0; key ; } createContainer{ position 14; "
                                "name 袋; money 5; }");
    const FieldSymbol* alto = mField->findSymbol("アルト");
    ASSERT_NE(alto, nullptr);
    EXPECT_EQ(cellsOf({13, 15, 8, 20}).count(cell(*alto)), 1u) << cell(*alto);
    for (const char* staying : {"箱", "札", "door14", "袋"}) {
        const FieldSymbol* made = mField->findSymbol(staying);
        ASSERT_NE(made, nullptr) << staying;
        EXPECT_TRUE(standsOn(*made, 14)) << staying << " at " << cell(*made);
    }
    ASSERT_TRUE(mField->findSymbol("door14")->isSolid()) << "a door the party bumps";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("made on the cell 14, where player stands, stands on the nearest free cell ("), std::string::npos)
        << log;

    // Every cell beside the party held, by people and by the two cells of a
    // rock: the next ring, past the bodies.
    run("destroySymbol{ name アルト; } destroySymbol{ name 箱; } destroySymbol{ name 札; } destroySymbol{ name door14; }"
        " destroySymbol{ name 袋; } createSymbol{ name 甲; type 村人; position 13; angle 0; }"
        " createSymbol{ name 乙; type 村人; position 8; angle 0; } createSymbol{ name 丙; type 村人; position 20; "
        "angle 0; } createSymbol{ name 岩; position 15; angle 0; }");
    log = runLogged("createSymbol{ name 丁; type 村人; position 14; angle 0; } createSymbol{ name 戊; type 村人; "
                    "position 13; angle 0; }");
    const FieldSymbol* fourth = mField->findSymbol("丁");
    const FieldSymbol* fifth = mField->findSymbol("戊");
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(cellsOf({2, 7, 9, 12, 19, 21, 26}).count(cell(*fourth)), 1u) << cell(*fourth);
    EXPECT_NE(cell(*fifth), cell(*fourth));
    EXPECT_FALSE(standsOn(*fifth, 13)) << "another solid symbol holds the cell";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    for (const FieldSymbol* made : {fourth, fifth}) {
        EXPECT_EQ(mField->symbolAt(made->x(), made->y()), made) << cell(*made);
        Tarvik::Math::Vector3 at;
        made->instance()->position.value(at);
        EXPECT_EQ(at.x, mField->terrain().cell(made->x(), made->y())->centre().x) << "drawn where it stands";
    }

    // A rock two cells long is not laid where its second cell has no
    // ground: the cell east of the party's would put it on the hole.
    loadSiteMap(mapSource(5, 3, {{0, "0 0 0 0 0\n0 0 0 . 0\n0 0 0 0 0\n"},
                                 {4, "0 1 2 3 4\n5 6 7 8 9\n10 11 12 13 14\n"}}),
                "クルメラ", "w/hole");
    mField->placePlayerAt(6);
    run("createSymbol{ name 大岩; type 岩; position 6; angle 0; }");
    const FieldSymbol* rock = mField->findSymbol("大岩");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(cell(*rock), "1,2") << "the next cell the walk reaches, (2, 1), lays the rock on (3, 1)";
}

TEST_F(FieldCommandsTest, AStepWithoutParametersPassesZeros)
{
    loadNumberedMap();
    run("createSymbol{ name 村人; position 8; angle 0; }"
        " move{ name 村人; command{ name wait; time 4; } command{ name move; time 4; number 0; parameter 1,0; } }");
    const FieldSymbol& villager = *mField->findSymbol("村人");
    ASSERT_EQ(villager.commands().count(), 1);
    const MotionCommand& wait = *villager.commands().get(0);
    EXPECT_EQ(wait.time, 4);
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(wait.parameters[p], 0) << p;
    }
}

// Each repetition is a queued command, every time the script runs: a count
// past 1024 is cut when the script loads.
TEST_F(FieldCommandsTest, ARepetitionCountIsCutTo1024)
{
    loadNumberedMap();
    const std::string log = run("createSymbol{ name 村人; position 8; angle 0; }"
                                " move{ name 村人; command{ name wait; time 1; number 2000000000; } }");
    EXPECT_NE(log.find("root/move/command: number lies outside 0 to 1024 (times a step is queued, each time the "
                       "script runs): \"2000000000\""),
              std::string::npos)
        << log;
    EXPECT_EQ(mField->findSymbol("村人")->commands().count(), 1024);
}

// A count is read by the checked reader: one beyond the int range is
// reported where it stands.
TEST_F(FieldCommandsTest, ARepetitionCountBeyondTheIntRangeIsReported)
{
    loadNumberedMap();
    const std::string log = run("createSymbol{ name 村人; position 8; angle 0; }"
                                " move{ name 村人; command{ name wait; time 1; number 4294967298; } }");
    EXPECT_NE(log.find("root/move/command: a number out of range in \"number\": \"4294967298\""), std::string::npos)
        << log;
}

// A step of a move or a hop is a cell or two, and the camera's angle a turn
// either way: a script's number past them is reported where it stands and
// kept at the range's end, so that no step or easing runs off towards the
// int range's end.
TEST_F(FieldCommandsTest, AStepOrAnAngleBeyondItsRangeIsReportedAndKeptAtItsEnd)
{
    const struct {
        const char* script;
        const char* line;
        int32_t dx, dy, angle;
    } cases[] = {
        {"move{ name 村人; command{ name move; time 4; parameter 0,2147483647; } }",
         "root/move/command: a step is cut to 2 cells either way in \"parameter\"", 0, 2, -1},
        {"move{ name 村人; command{ name hop; time 4; parameter -3,1; } }",
         "root/move/command: a step is cut to 2 cells either way in \"parameter\"", -2, 1, -1},
        {"move{ name 村人; command{ name move; time -1; parameter 2,-2; } }",
         "root/move/command: time lies outside 0 to 2147483647 (frames a step or wait takes): \"-1\"", 2, -2, -1},
        {"setAngle{ value 2147483647; }",
         "root/setAngle: value lies outside -12 to 12 (the camera's steps of 30 degrees, a turn either way): "
         "\"2147483647\"",
         0, 0, 0},
        {"setAngle{ value -13; }", "root/setAngle: value lies outside -12 to 12", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        loadNumberedMap();
        const std::string log = run((std::string("createSymbol{ name 村人; position 8; angle 0; } ") + c.script).c_str());
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        if (c.angle < 0) {
            const MotionCommand& step = *mField->findSymbol("村人")->commands().get(0);
            EXPECT_EQ(step.parameters[0], c.dx);
            EXPECT_EQ(step.parameters[1], c.dy);
            EXPECT_GE(step.time, 0);
        } else {
            EXPECT_EQ(mField->angle(), c.angle);
        }
    }
}

// A chest's numbers keep the ranges of the chests' table: one past them, or
// no number at all, is reported where it stands and makes no chest, where
// the table's reader would end the game.
TEST_F(FieldCommandsTest, AChestWhoseNumberLiesPastItsRangeIsReportedAndNotMade)
{
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"createContainer{ position 20; name 箱; money -1; }",
         "root/createContainer: money lies outside 0 to 99999999 (the money a chest holds): \"-1\""},
        {"createContainer{ position 2296; name 箱; }", "root/createContainer: position lies outside 0 to 2295"},
        {"createContainer{ position 20; name 箱; money 1e9; }", "root/createContainer: not a number in \"money\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        loadNumberedMap();
        const std::string log = run(c.script);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(mField->findSymbol("箱"), nullptr);
    }
    loadNumberedMap();
    EXPECT_EQ(run("createContainer{ position 20; name 箱; money 99999999; }"), "");
    EXPECT_NE(mField->findSymbol("箱"), nullptr);
}

// Quarter turns and degrees at the ends of what a script may write (a whole
// turn either way) face a side, are saved as that facing within one turn
// and step along it.
TEST_F(FieldCommandsTest, ASymbolTurnedAWholeTurnFacesASideAndSavesWithinOne)
{
    loadNumberedMap();
    run("createSymbol{ name 村人; position 8; angle 4; }"
        " createSymbol{ name 番犬; type 犬; position 20; angle 0; } rotateSymbol{ name 番犬; value -360; }");
    for (const char* name : {"村人", "番犬"}) {
        SCOPED_TRACE(name);
        FieldSymbol& symbol = *mField->findSymbol(name);
        Nml::Document document;
        symbol.save(*document.addChild("symbol"));
        const int32_t saved = std::stoi(document.child(0)->findAttribute("angle")->value(0));
        EXPECT_GT(saved, -360);
        EXPECT_LT(saved, 360);
        // The same facing, to the degree.
        const float apart = std::fmod(std::fabs(yaw(symbol) - static_cast<float>(saved)), 360.0f);
        EXPECT_LT(std::min(apart, 360.0f - apart), 1.0f) << yaw(symbol) << " saved as " << saved;

        // A step ahead takes the cell that the saved facing points to, at
        // the step's first frame.
        int32_t dx = 0;
        int32_t dy = 0;
        GameMath::rotateQuarterTurns(dx, dy, 1, 0, GameMath::quadrant(static_cast<float>(saved) + 45.0f));
        const int32_t x = symbol.x();
        const int32_t y = symbol.y();
        run((std::string("move{ name ") + name + "; command{ name advance; time 4; } }").c_str());
        mField->update();
        EXPECT_EQ(symbol.x() - x, dx);
        EXPECT_EQ(symbol.y() - y, dy);
    }
}

TEST_F(FieldCommandsTest, DoorsAreNamedByTheirCellAndOpenedChestsStayGone)
{
    loadNumberedMap();
    mPlay->variables().flagOn("Container_w/town_開いた");
    run("createDoor{ position 12; angle 1; key 銀の鍵; }"
        " createDoor{ position 13; angle 0; key ; big; }"
        " createContainer{ position 20; name 開いた; tool 薬草; }"
        " createContainer{ position 21; money 50; }");
    const FieldSymbol* door = mField->findSymbol("door12");
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->type()->name.text(), "扉");
    EXPECT_EQ(door->key(), tool("銀の鍵"));
    EXPECT_FLOAT_EQ(yaw(*door), 90.0f);
    const FieldSymbol* big = mField->findSymbol("door13");
    ASSERT_NE(big, nullptr);
    EXPECT_STREQ(big->type()->name.text(), "扉大");
    EXPECT_EQ(big->key(), nullptr);
    EXPECT_EQ(mField->findSymbol("開いた"), nullptr);
    const FieldSymbol* chest = mField->findSymbol("21");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->money(), 50);
}

TEST_F(FieldCommandsTest, OpenSymbolOpensAChestAsTouchingItWould)
{
    loadNumberedMap();
    run("createContainer{ position 20; name 箱; tool 薬草; money 5; } openSymbol{ name 箱; } openSymbol{ name 無い; }");
    EXPECT_EQ(mPlay->bag().count(tool("薬草")), 1);
    EXPECT_EQ(mPlay->variables().integerValue("score"), 5);
    EXPECT_TRUE(mPlay->variables().flag("Container_w/town_箱"));
}

TEST_F(FieldCommandsTest, TargetSymbolFollowsASymbolOrGivesThePlayerBackTheCamera)
{
    loadNumberedMap();
    run("createSymbol{ name 村人; position 8; angle 0; } targetSymbol{ name 村人; }");
    EXPECT_EQ(mField->cameraTarget(), mField->findSymbol("村人"));
    run("targetSymbol{ name 誰も; }");
    EXPECT_EQ(mField->cameraTarget(), nullptr);
}

TEST_F(FieldCommandsTest, FixSceneLevelKeepsTheSitesLevelAtTheProgress)
{
    loadSiteMap(mapSource(4, 4, {}), "洞窟", "w/cave");
    mPlay->variables().addInteger("洞窟.固定", false, false);
    mPlay->variables().addInteger("洞窟.レベル", false, false);
    mPlay->variables().integer("progress") = 250;
    run("fixSceneLevel{ }");
    EXPECT_EQ(mPlay->variables().integerValue("洞窟.レベル"), 250);
    EXPECT_EQ(mPlay->variables().integerValue("洞窟.固定"), 1);
    EXPECT_FLOAT_EQ(mPlay->levelRatio(), 2.5f);
}

// Unknown names are told when the script loads; what is missing when it runs
// does nothing, and each command says so once.
TEST_F(FieldCommandsTest, MissingTargetsAreReportedAndNeverFault)
{
    loadNumberedMap();
    const std::string log = run("changeScene{ name desert; } changeMap{ file w/nowhere; position 1; }"
                                " move{ name 誰も; command{ name move; time 4; parameter 1,0,0,0,9; } }"
                                " changeSymbol{ name 誰も; type 犬; } aimSymbol{ name 誰も; target 誰も; }"
                                " rotateSymbol{ name 誰も; value 9; } fixSceneLevel{ }");
    EXPECT_NE(log.find("src/test/field.txt root/changeScene: no such site \"desert\""), std::string::npos) << log;
    EXPECT_NE(log.find("root/changeMap: no such map \"w/nowhere\""), std::string::npos) << log;
    EXPECT_NE(log.find("root/move/command: only four parameters are used of \"parameter\""), std::string::npos)
        << log;
    EXPECT_FALSE(mField->transition().isPending());

}

TEST_F(FieldCommandsTest, WithoutAFieldSiteACommandDoesNothingAndSaysSoOnce)
{
    mPlay->setSite(nullptr);
    mField = nullptr;
    FakeDocuments::set(kScriptPath, "createSymbol{ name 村人; position 7; angle 0; } changeSymbol{ name 村人; type 犬; }"
                                    " setAngle{ value 3; } changeMap{ file w/town; position 1; }");
    testing::internal::CaptureStderr();
    mScript.loadFile(kScriptPath, mPlay->scriptHost());
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mScript.run(mPlay->scriptHost()), Script::kFinished);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const size_t first = log.find("changeSymbol: no field site");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("changeSymbol: no field site", first + 1), std::string::npos) << log;
}

TEST_F(FieldCommandsTest, ChangeSceneGoesToTheSitesStartOrWithoutANameToTheDestinationChoice)
{
    loadSiteMap(mapSource(4, 4, {}));
    run("changeScene{ name 洞窟; }");
    ASSERT_TRUE(mField->transition().isPending());
    EXPECT_EQ(mField->transition().target(), Database::instance()->sites().find("洞窟"));
    EXPECT_STREQ(mField->transition().file(), "w/cave");
    EXPECT_EQ(mField->transition().position(), 3);
    run("changeScene{ }");
    EXPECT_TRUE(mField->transition().isPending());
    EXPECT_STREQ(mField->transition().file(), "");
}

} // namespace
