#include "SiteFixture.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveRows.h"
#include "foundation/save/SaveServices.h"
#include "foundation/text/String.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string text(const Nml::Element& element)
{
    std::string out;
    element.write(out, -1);
    return out;
}

void step(FieldSite& site, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        SiteFixtures::symbolFrame(site);
    }
}

} // namespace

class FieldSaveTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        // The map has a start and the database a chest on its cell 2, which
        // loading with the start brings; loading a save must bring neither.
        writeMap(mapSource(6, 6, {{4, ". . 2 . . .\n" + rows(6, 5, ".")}}), "w/town");
        FakeDocuments::set("src/data/map/w/town.txt", "script{ } start{ let{ name progress; value 5; } }");
        const Database::Site* town = Database::instance()->sites().find("クルメラ");
        mSite->loadMap(town, "w/town", true);
        ASSERT_NE(mSite->findSymbol("箱"), nullptr);
        ASSERT_NE(mSite->startScript(), nullptr);
        mSite->loadMap(town, "w/town", false);
        ASSERT_GT(mSite->terrain().width(), 0);
    }

    // A field with a bit of everything the element holds: a player waiting,
    // a walker in the middle of a step, a chest, a door, a bump, the camera.
    void fill()
    {
        mSite->placePlayer(1, 1);
        mSite->player()->addCommand("wait", 30, 0, 0, 0, 0);
        mSite->player()->addDelete();
        FieldSymbol& walker = place("walker", "村人", 3, 3);
        walker.addMove(16, 1, 0);
        walker.addCommand("dance", 2, 1, 2, 3, 4);
        walker.addMove(16, -1, 0);
        step(*mSite, 5);
        FieldSymbol& chest = place("宝", "宝箱", 4, 1);
        chest.setContents(tool("薬草"), 12);
        place("door9", "扉", 5, 5, 180.0f).setKey(tool("銀の鍵"));
        place("sign", "看板", 0, 5, 44.9f);
        // A character whose name holds 0x5C as a trail byte.
        place("sora", "ソラ", 2, 4);
        mSite->addCollision("player", "宝");
        mSite->setAngle(3);
        mSite->setFixAngle(true);
    }

    std::string save(const FieldSite& site)
    {
        Nml::Document document;
        site.save(*document.addChild("field"));
        return text(*document.child(0));
    }

    // A new site of the play state loading the element's text.
    std::unique_ptr<FieldSite> load(const std::string& saved, bool& ok, std::string& problem)
    {
        Nml::Document document;
        EXPECT_TRUE(document.parse(saved.c_str(), true)) << saved;
        std::unique_ptr<FieldSite> site(new FieldSite(*mPlay));
        String reason(256);
        ok = site->load(*document.findChild("field"), reason);
        problem = reason.text() ? reason.text() : "";
        return site;
    }
};

TEST_F(FieldSaveTest, AFieldComesBackByteForByteAndItsStepsGoOnFromTheSameFrame)
{
    fill();
    const std::string saved = save(*mSite);
    EXPECT_NE(saved.find("angle 44;symbol 看板;"), std::string::npos) << saved;
    bool ok = false;
    std::string problem;
    std::unique_ptr<FieldSite> loaded = load(saved, ok, problem);
    ASSERT_TRUE(ok) << problem;
    EXPECT_EQ(save(*loaded), saved);

    EXPECT_EQ(loaded->player(), loaded->findSymbol("player"));
    EXPECT_EQ(loaded->cameraTarget(), loaded->player());
    EXPECT_EQ(loaded->angle(), 3);
    EXPECT_TRUE(loaded->isAngleFixed());
    EXPECT_TRUE(loaded->isTouching("player", "宝"));
    EXPECT_EQ(loaded->findSymbol("箱"), nullptr);
    EXPECT_EQ(loaded->startScript(), nullptr);
    EXPECT_EQ(mPlay->variables().integerValue("progress"), 0);
    EXPECT_FLOAT_EQ(loaded->findSymbol("sign")->instance()->rotation.z.value(), 44.0f);

    // Both walkers arrive on the same frame, the waiting player after both.
    const FieldSymbol& walker = *mSite->findSymbol("walker");
    const FieldSymbol& again = *loaded->findSymbol("walker");
    std::string before;
    std::string after;
    for (int32_t frame = 0; frame < 40; ++frame) {
        step(*mSite, 1);
        step(*loaded, 1);
        before += walker.motion().arrivedNow() ? "A" : (mSite->player()->motion().isMoving() ? "w" : ".");
        after += again.motion().arrivedNow() ? "A" : (loaded->player()->motion().isMoving() ? "w" : ".");
    }
    EXPECT_EQ(after, before);
    EXPECT_NE(before.find('A'), std::string::npos);
    EXPECT_EQ(save(*loaded), save(*mSite));
}

TEST_F(FieldSaveTest, ADamagedFieldElementIsRefusedWithItsReason)
{
    fill();
    const std::string saved = save(*mSite);
    struct Case {
        const char* from;
        const char* to;
        const char* reason; // a part of the problem text
    } cases[] = {
        {"tool 薬草;", "tool 毒草;", "毒草"},
        {"key 銀の鍵;", "key 金の鍵;", "金の鍵"},
        {"position 1,1;", "position 9,1;", "player"},
        {"position 1,1;", "position -1,0;", "player"},
        {"threadPosition 0;", "threadPosition 7;", "thread"},
        {"threadPosition 0;", "threadPosition -1;", "thread"},
        {"time 8;", "time 0;", "move.time"},
        {"goal 4,3;", "goal 4,99;", "motion"},
        {"goal 4,3;", "goal 4,-1;", "move.goal lies outside 0 to 2147483647: -1"},
        {"jump 0;", "jump 2;", "move.jump lies outside 0 to 1"},
        {"command move,16,1,0,0,0;", "command move,16,1,2147483647,0,0;", "command steps more than 2 cells: 1,2147483647"},
        {"command move,16,1,0,0,0;", "command move,-1,1,0,0,0;", "command lies outside 0 to 2147483647: -1"},
        {"site クルメラ;", "site 月の裏;", "月の裏"},
        {"site クルメラ;", "site ;", "site"},
        {"symbol 宝箱;", "symbol ../宝箱;", "../宝箱"},
        {"symbol 宝箱;", "symbol chara/../../x;", "chara/../../x"},
        {"file w/town;", "file ../w/town;", "../w/town"},
        {"file w/town;", "file w/nowhere;", "w/nowhere"},
        {"file w/town;", "file /etc/passwd;", "/etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string damaged = saved;
        const size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << saved;
        damaged.replace(at, std::strlen(c.from), c.to);
        bool ok = true;
        std::string problem;
        std::unique_ptr<FieldSite> site = load(damaged, ok, problem);
        EXPECT_FALSE(ok);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        // Nothing half-read is left standing.
        EXPECT_EQ(site->symbols().count(), 0);
        EXPECT_EQ(site->player(), nullptr);
    }
}

// The maps a save may name are those the database it loads under reaches:
// a map the first database's links led to is refused once a database
// without those links stands, though its files are still there.
TEST_F(FieldSaveTest, TheMapsASaveMayNameFollowTheDatabaseItLoadsUnder)
{
    fill();
    const std::string saved = save(*mSite);
    bool ok = false;
    std::string problem;
    ASSERT_TRUE(load(saved, ok, problem) && ok) << problem;

    mSite.reset();
    mPlay.reset();
    Database::destroy();
    FakeDocuments::set("src/data/map/list.txt",
                       "site{ name クルメラ; file w/cave; BGM 町; position 1; save 1; encounter{ none; } }");
    FakeDocuments::set("src/data/map/link.txt", "");
    FakeDocuments::set("src/data/map/container.txt", "");
    startDatabase();
    mPlay.reset(new PlayState());
    std::unique_ptr<FieldSite> site = load(saved, ok, problem);
    EXPECT_FALSE(ok);
    EXPECT_EQ(problem, "the field names an unknown map file: w/town");
}

namespace {

// The rows the save dialog shows, by slot.
class Rows : public SaveRowList {
public:
    void addRow(int32_t slot, const char* text) override { rows[slot] = text; }
    std::string rows[kSaveSlotCount];
};

} // namespace

// Every number a save holds is read once, through the document reader's own
// number reading, against the bound of what it holds: a spelling that would
// read as another value, or a value beyond its bound, lists the slot as a
// file that does not read, names its field, and loads nowhere. The save goes
// the whole way: written to its slot, listed, read and loaded by the play
// state with the real field.
TEST_F(FieldSaveTest, EveryNumberOfASaveIsReadAgainstItsBound)
{
    fill();
    mPlay->party().addMember("剣士アルト");
    mPlay->bag().add(tool("薬草"));
    mPlay->variables().integer("score") = 120;
    mPlay->variables().integer("winCount") = 3;
    SaveDocument built;
    built.build(*mPlay);
    mSite->save(*built.root().addChild("field"));
    String whole;
    built.toText(whole, false);
    const std::string saved = whole.text();

    PlayModes::setFieldSiteMaker(FieldSite::make);
    PlayModes::setFieldSaveCheck(FieldSite::checkSaved);
    struct Row {
        const char* field; // where the number stands, as the refusal names it
        const char* from;
        const char* to;
        bool accepted;
        // An integer the accepted save holds as its text reads.
        const char* integer = nullptr;
        int32_t value = 0;
    };
    const Row rows[] = {
        {"", "", "", true},
        // The play time: frames within one lap of the counter, wraps 0 and up.
        {"system.count", "count 0,0;", "count 16777214,2147483647;", true},
        {"system.count", "count 0,0;", "count 16777215,0;", false},
        {"system.count", "count 0,0;", "count 0,-1;", false},
        // The integers: any int, spelt as it reads; the money 0 and up.
        {"flag.integer.winCount", "winCount 3;", "winCount -2147483648;", true, "winCount", INT32_MIN},
        {"flag.integer.winCount", "winCount 3;", "winCount x7fffffff;", true, "winCount", INT32_MAX},
        {"flag.integer.winCount", "winCount 3;", "winCount x80000000;", false},
        {"flag.integer.winCount", "winCount 3;", "winCount 4294967297+0;", false},
        {"flag.integer.winCount", "winCount 3;", "winCount 2147483647+1;", false},
        {"flag.integer.winCount", "winCount 3;", "winCount 1e3;", false},
        {"flag.integer.score", "score 120;", "score 0;", true},
        {"flag.integer.score", "score 120;", "score -1;", false},
        // A party character: experience 0 and up, status values within the
        // tables' 0 to 9999 with HP from 1, skills to 30, EP to its maximum.
        {"party.ghost 剣士アルト.experience", "experience 0;", "experience 2147483647;", true},
        {"party.ghost 剣士アルト.experience", "experience 0;", "experience -1;", false},
        {"party.ghost 剣士アルト.status.HP", "HP 60;", "HP 9999;", true},
        {"party.ghost 剣士アルト.status.HP", "HP 60;", "HP 10000;", false},
        {"party.ghost 剣士アルト.status.HP", "HP 60;", "HP 0;", false},
        {"party.ghost 剣士アルト.EP", "EP 10;", "EP 11;", false},
        {"party.member", "member 剣士アルト,0,0;", "member 剣士アルト,2,4;", true},
        {"party.member", "member 剣士アルト,0,0;", "member 剣士アルト,x100000000,0;", false},
        // With no member every fight is lost before its first turn.
        {"party.member", "member 剣士アルト,0,0;", "", false},
        // The bag: 1 to 99 999 of a tool.
        {"bag.薬草", "薬草 1;", "薬草 x10;", true},
        {"bag.薬草", "薬草 1;", "薬草 100000;", false},
        // The field: the camera's steps, a symbol's yaw, money and motion.
        {"field.angle", "angle 3;fixAngle", "angle -71582785;fixAngle", true},
        {"field.angle", "angle 3;fixAngle", "angle 100000000;fixAngle", false},
        {"field.fixAngle", "fixAngle 1;", "fixAngle 2;", false},
        {"field.symbol sign.angle", "angle 44;", "angle 16777216;", true},
        {"field.symbol sign.angle", "angle 44;", "angle 16777217;", false},
        {"field.symbol 宝.money", "money 12;", "money 99999999;", true},
        {"field.symbol 宝.money", "money 12;", "money -1;", false},
        {"field.symbol walker.command", "dance,2,", "dance,x80000000,", false},
        {"field.symbol walker.move.count", "count 5;", "count -1;", false},
        {"field.symbol player.move.jump", "jump 0;", "jump 2;", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.to) + " for " + row.from);
        std::string text = saved;
        const size_t at = text.find(row.from);
        ASSERT_NE(at, std::string::npos) << saved;
        text.replace(at, std::strlen(row.from), row.to);
        SaveDocument written;
        ASSERT_TRUE(written.parse(text.c_str(), false)) << text;
        ASSERT_TRUE(written.write(0));

        Rows listed;
        listSaveRows(listed);
        EXPECT_EQ(listed.rows[0] == "0   無効なファイル", !row.accepted) << listed.rows[0];
        SaveDocument read;
        ASSERT_TRUE(read.read(0));
        std::string problem;
        EXPECT_EQ(PlayState::checkSaved(read.root(), problem), row.accepted) << problem;
        if (!row.accepted) {
            // The reason names the field, first of all it says.
            EXPECT_EQ(problem.rfind(row.field, 0), 0u) << problem;
        }
        std::unique_ptr<PlayState> loaded(SaveServices::newPlayState(read.root()));
        EXPECT_EQ(loaded != nullptr, row.accepted);
        if (loaded && row.integer) {
            EXPECT_EQ(loaded->variables().integerValue(row.integer), row.value);
        }
    }
    PlayModes::setFieldSaveCheck(nullptr);
    PlayModes::setFieldSiteMaker(nullptr);
}

// A villager pacing toward the party's cell and back never steps onto it,
// on the field as after the field is loaded from a save taken there: the
// loaded party is as solid as the one placed by the map.
TEST_F(FieldSaveTest, AWalkerNeverStepsOntoTheCellThePartyStandsOnBeforeOrAfterALoad)
{
    mSite->placePlayer(2, 2);
    FieldSymbol& walker = place("老人", "村人", 1, 2);
    walker.addMove(8, 1, 0);
    walker.addMove(8, -1, 0);
    bool ok = false;
    std::string problem;
    std::unique_ptr<FieldSite> loaded = load(save(*mSite), ok, problem);
    ASSERT_TRUE(ok) << problem;
    for (FieldSite* site : {mSite.get(), loaded.get()}) {
        SCOPED_TRACE(site == loaded.get() ? "loaded" : "placed");
        const FieldSymbol& player = *site->player();
        const FieldSymbol& pacer = *site->findSymbol("老人");
        ASSERT_TRUE(player.isSolid());
        bool bumped = false;
        for (int32_t frame = 0; frame < 40; ++frame) {
            step(*site, 1);
            ASSERT_NE(cell(pacer), cell(player)) << frame;
            bumped = bumped || site->isTouching("老人", "player");
        }
        EXPECT_TRUE(bumped) << "the step was tried";
    }
}
