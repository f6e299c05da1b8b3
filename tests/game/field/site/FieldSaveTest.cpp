#include "SiteFixture.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"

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
        {"time 8;", "time 0;", "motion"},
        {"goal 4,3;", "goal 4,99;", "motion"},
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
