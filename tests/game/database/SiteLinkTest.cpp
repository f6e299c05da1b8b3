/*
 * Loads sites, links and containers from small text documents into the database and checks what
 * the lookups return. Each test goes through loadWorld, which hands the texts to FakeDocuments and
 * then loads everything, so the records are linked to one another by the time a test reads them.
 * Links and containers of one map file meet in one point, keyed by folder and file as in
 * "w/field". Input that the reader refuses ends the process, so those tests load inside
 * EXPECT_DEATH and match the report.
 */
#include "DatabaseFixture.h"
#include "SeamDoubles.h"
#include "interface/talk/Face.h"

#include "database/EnemyTable.h"
#include "database/LinkTable.h"
#include "database/RaceTable.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 鼠 is the only enemy, so its index is 0. The encounter test relies on that, because a group
// member stores the index and not a pointer.
constexpr const char* kEnemies = "enemy{ name 鼠; level 10; status{ HP 10; } defense{ } }";
constexpr const char* kRaces = "ring 獣; race{ name 獣; member 鼠; }";

// 町 leaves out print, spot and angle to show their defaults, while 原 sets all three. The second
// group of 原 also writes each of its optional values, so that it can be set against the first
// group, which writes none.
constexpr const char* kSites = R"(
site{ name 町; file w/town; BGM 町; position 10; save 1; encounter{ none; } }
site{ name 原; print 風の原; file w/field; BGM 草原; scene 丘; position 8; save 2; spot; angle 45;
	encounter{ scene 草原; frequency 50; group{ race 獣; } group{ member 鼠,1,2; member 鼠,2,4; priority 25; rank 10; backAttack 50; forestall 150; } } }
)";

// The first block gives a two-way link, the second belongs to a name that no site has, and the
// jump stands outside any folder and so writes its paths in full.
constexpr const char* kLinks = R"(
site{ name 町; folder w; link town,3,field,0; }
site{ name 無; folder w; escape field,1; link a,1,b,2; }
jump{ begin{ file w/field; position 5; } end{ site 町; file w/town; position 11; } }
)";

// "town" appears twice on purpose, to show which entry wins. Positions 5, 7 and 123 cover a
// one-digit default name, a written name and a default name cut to two digits.
constexpr const char* kContainers = R"(
site{ folder w;
	map{ file town; container{ position 2; } }
	map{ file field; container{ position 5; } container{ position 7; name 箱; money 30; tool 薬草; expression 1; } container{ position 123; } }
	map{ file town; container{ position 4; money 9; } }
}
)";

class SiteLinkTest : public DatabaseTest {
protected:
    // The documents have to be set before load() runs, since that call reads them. The default
    // arguments let a test replace a single document while the others stay valid, so a refusal
    // comes from the text under test.
    static void loadWorld(const char* sites = kSites, const char* links = kLinks, const char* containers = kContainers)
    {
        FakeDocuments::set("src/data/enemy.txt", kEnemies);
        FakeDocuments::set("src/data/race.txt", kRaces);
        FakeDocuments::set("src/data/map/list.txt", sites);
        FakeDocuments::set("src/data/map/link.txt", links);
        FakeDocuments::set("src/data/map/container.txt", containers);
        load();
    }

    static const Database& database() { return *Database::instance(); }
    // Gives nullptr for an unknown name. Several tests have a local variable called site that
    // hides this function, which is why they call SiteLinkTest::site.
    static const Database::Site* site(const char* name) { return database().sites().find(name); }
};

TEST_F(SiteLinkTest, SitesReadInOrderWithDefaultsAndEncounters)
{
    loadWorld();
    const Database::SiteTable& sites = database().sites();
    ASSERT_EQ(sites.count(), 2);
    EXPECT_EQ(sites.at(1), site("原"));
    EXPECT_EQ(sites.find("森"), nullptr);

    const Database::Site& town = *sites.at(0);
    // Without a print attribute the shown text falls back to the name.
    EXPECT_STREQ(town.print.text(), "町");
    EXPECT_STREQ(town.file.text(), "w/town");
    EXPECT_EQ(town.position, 10);
    EXPECT_FALSE(town.spot);
    EXPECT_FLOAT_EQ(town.angle, 0.0f);
    EXPECT_EQ(town.encounter.groups.count(), 0);
    // An encounter of "none" has no groups, yet its frequency is 1 and not 0, so the group count
    // is what tells that no battle can come.
    EXPECT_FLOAT_EQ(town.encounter.frequency, 1.0f);

    const Database::Site& field = *site("原");
    EXPECT_STREQ(field.print.text(), "風の原");
    EXPECT_STREQ(field.scene.text(), "丘");
    EXPECT_STREQ(field.BGM.text(), "草原");
    EXPECT_EQ(field.save, 2);
    EXPECT_TRUE(field.spot);
    EXPECT_FLOAT_EQ(field.angle, 45.0f);

    const EncounterTable& encounter = field.encounter;
    EXPECT_STREQ(encounter.scene.text(), "草原");
    // Frequency is written in percent and kept as a ratio: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(encounter.frequency, 0.5f);
    ASSERT_EQ(encounter.groups.count(), 2);
    const EncounterGroup& races = *encounter.groups.element(0);
    ASSERT_EQ(races.races.count(), 1);
    // The group holds a pointer to the record in the race table, so the comparison is by identity
    // and not by name.
    EXPECT_EQ(*races.races.element(0), database().races().find("獣"));
    // This group writes no numbers and shows the defaults. Priority stays on its written scale, so
    // its default is 100, while the ratios default to 1.
    EXPECT_FLOAT_EQ(races.priority, 100.0f);
    EXPECT_FLOAT_EQ(races.backAttack, 1.0f);
    EXPECT_FLOAT_EQ(races.forestall, 1.0f);
    const EncounterGroup& members = *encounter.groups.element(1);
    ASSERT_EQ(members.members.count(), 2);
    EXPECT_EQ(members.members.element(0)->enemy, 0);
    // "member 鼠,1,2" fills first with 1 and second with 2. The same enemy may be listed again with
    // another pair, and both entries are kept in order.
    EXPECT_EQ(members.members.element(0)->first, 1);
    EXPECT_EQ(members.members.element(0)->second, 2);
    EXPECT_EQ(members.members.element(1)->first, 2);
    EXPECT_EQ(members.members.element(1)->second, 4);
    EXPECT_FLOAT_EQ(members.priority, 25.0f);
    // Rank, backAttack and forestall are divided by 100, but priority above is not: 10, 50 and 150
    // become 0.1, 0.5 and 1.5. A ratio above 1 is kept and not cut off.
    EXPECT_FLOAT_EQ(members.rank, 0.1f);
    EXPECT_FLOAT_EQ(members.backAttack, 0.5f);
    EXPECT_FLOAT_EQ(members.forestall, 1.5f);
}

// A table without groups brings no battle, whatever else it says: it reads
// as the empty table that "none" gives.
TEST_F(SiteLinkTest, EncounterWithoutGroupsIsAnEmptyTable)
{
    loadWorld("site{ name 町; file w/town; BGM 町; position 10; save 1; encounter{ } }"
              "site{ name 原; file w/field; BGM 草原; position 8; save 1; encounter{ frequency 50; } }");
    for (const char* name : {"町", "原"}) {
        EXPECT_EQ(site(name)->encounter.groups.count(), 0) << name;
        EXPECT_FLOAT_EQ(site(name)->encounter.frequency, 1.0f) << name;
    }
}

// Once an encounter has a group, its frequency is required, though an encounter without groups may
// omit it. The first member number must lie in 0 to 2 and the second in 0 to 4; they are checked
// in that order, so "9,9" reports the limit of the first. A single priority of 0 is not tested
// alone; the refusal shown is for all groups having 0.
TEST_F(SiteLinkTest, EncounterNamingNothingOrDamagedIsRefused)
{
    const struct {
        const char* sites;
        const char8_t* message; // as the report is written out: in UTF-8
    } cases[] = {
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100; group{ race 鳥; } } }",
         u8"list.txt record 0: an encounter names no race"},
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ member 猫,0,0; } } }",
         u8"list.txt record 0: an encounter names no enemy"},
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; group{ race 獣; } } }",
         u8"list.txt record 0: missing attribute \"frequency\""},
        // The unit would be set down on another cell than the one written.
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ member 鼠,9,9; } } }",
         u8"list.txt record 0: \"member\" outside 0 to 2: \"9\""},
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ member 鼠,-3,40; } } }",
         u8"list.txt record 0: \"member\" outside 0 to 2: \"-3\""},
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ member 鼠,0,5; } } }",
         u8"list.txt record 0: \"member\" outside 0 to 4: \"5\""},
        // No group could be drawn.
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ race 獣; priority 0; } group{ member 鼠,0,0; priority 0; } } }",
         u8"list.txt record 0: every group of the encounter has the priority \"0\""},
        {"site{ name 町; file t; BGM b; position 1; save 1; encounter{ scene s; frequency 100;"
         " group{ race 獣; priority -50; } group{ member 鼠,0,0; } } }",
         u8"list.txt record 0: \"priority\" outside 0 to 9999: \"-50\""},
        {"site{ name 町; BGM b; position 1; save 1; encounter{ none; } }",
         u8"list.txt record 0: missing attribute \"file\""},
    };
    for (const auto& c : cases) {
        // EXPECT_DEATH runs the load in a child process, so one refused case leaves nothing behind
        // for the next. The message is used as a pattern searched for in the error output. The
        // cast is needed because u8 literals have the type char8_t, which the matcher does not
        // take.
        EXPECT_DEATH(loadWorld(c.sites), reinterpret_cast<const char*>(c.message)) << c.sites;
    }
}

TEST_F(SiteLinkTest, TwoWayLinksArriveOnTheOtherNumberPlusEight)
{
    loadWorld();
    const Database::LinkTable& links = database().links();
    const Database::Site* site = nullptr;
    const char* file = nullptr;
    // Starts at a value that no link here yields, so a destination left unwritten would show.
    int32_t destination = -5;

    // Link 3 of the town leads to field link 0, arriving on cell 8.
    EXPECT_EQ(links.linksOf("w/town")->find(3, site, file, destination), 8);
    EXPECT_EQ(site, SiteLinkTest::site("町"));
    EXPECT_STREQ(file, "w/field");
    EXPECT_EQ(destination, 8);
    // The same line read backwards: "link town,3,field,0" also leads from field link 0 to the
    // town, on cell 3 + 8 = 11.
    EXPECT_EQ(links.linksOf("w/field")->find(0, site, file, destination), 11);
    EXPECT_STREQ(file, "w/town");

    // A site name that matches no site gives passages without one.
    EXPECT_EQ(links.linksOf("w/b")->find(2, site, file, destination), 9);
    // The pointer was set to 町 earlier in this test, so this shows that find writes null over it.
    // The 9 comes from "link a,1,b,2" read backwards: 1 + 8.
    EXPECT_EQ(site, nullptr);
    EXPECT_STREQ(file, "w/a");

    // An escape has an empty file: the field leaves the site.
    EXPECT_EQ(links.linksOf("w/field")->find(1, site, file, destination), 0);
    // A result of 0 still means that a link was found; only -1 means none. Callers must look at
    // the file to recognise an escape.
    EXPECT_STREQ(file, "");
    EXPECT_EQ(site, nullptr);

    // A jump keeps its position as written and its file whole.
    EXPECT_EQ(links.linksOf("w/field")->find(5, site, file, destination), 11);
    // The site is the one named in the jump's end block. Neither the folder prefix nor the offset
    // of 8 is applied to a jump.
    EXPECT_EQ(site, SiteLinkTest::site("町"));
    EXPECT_STREQ(file, "w/town");
}

TEST_F(SiteLinkTest, NoMatchingLinkGivesMinusOneAndNullOutputs)
{
    loadWorld();
    const Database::Site* site = SiteLinkTest::site("町");
    // The outputs start with real values so that the test can tell a cleared one from an untouched
    // one.
    const char* file = "x";
    int32_t destination = 42;
    EXPECT_EQ(database().links().linksOf("w/town")->find(7, site, file, destination), -1);
    EXPECT_EQ(site, nullptr);
    EXPECT_EQ(file, nullptr);
    // Unlike site and file, destination keeps its old value on a miss, so callers must test the
    // returned -1 before using it.
    EXPECT_EQ(destination, 42);
    // A map without an entry gives a null list, which has to be checked before calling find on it.
    // The key includes the folder, so plain "town" finds nothing either.
    EXPECT_EQ(database().links().linksOf("w/cave"), nullptr);
    EXPECT_EQ(database().links().find("town"), nullptr);
}

TEST_F(SiteLinkTest, MapDocumentLinksWithOneValueAreExits)
{
    loadWorld();
    Database::LinkList list;
    // Link 9 is there to be dropped: read replaces the content of the list and does not add to it.
    list.add(9, "old", 1, nullptr);
    list.read(element("map{ link 4; link 5,w/cave,3; }"), site("原"));
    ASSERT_EQ(list.count(), 2);
    const Database::Site* site = nullptr;
    const char* file = nullptr;
    int32_t destination = -1;
    EXPECT_EQ(list.find(4, site, file, destination), 0);
    EXPECT_STREQ(file, "");
    // The exit carries the site that was passed to read, as the map document itself names none.
    EXPECT_EQ(site, SiteLinkTest::site("原"));
    // With three values the destination is taken as written, so 3 stays 3 and gets no offset of 8.
    EXPECT_EQ(list.find(5, site, file, destination), 3);
    EXPECT_STREQ(file, "w/cave");
    EXPECT_EQ(list.find(9, site, file, destination), -1);
}

TEST_F(SiteLinkTest, ContainersTakeTheLastEntryOfAFileAndDefaultNames)
{
    loadWorld();
    const Database::MapPoint& town = *database().links().find("w/town");
    // The second "town" entry replaced the first whole.
    ASSERT_EQ(town.containers.count(), 1);
    EXPECT_EQ(town.containers.element(0)->position, 4);
    EXPECT_EQ(town.containers.element(0)->money, 9);
    // The links of the point stay.
    EXPECT_EQ(town.links.count(), 1);

    const Database::MapPoint& field = *database().links().find("w/field");
    ASSERT_EQ(field.containers.count(), 3);
    // A container without a name is named after the last two digits of its position, padded with a
    // zero: 5 gives "05" and 123 gives "23". The written name 箱 takes precedence over "07".
    const char* names[] = {"05", "箱", "23"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(field.containers.element(i)->name.text(), names[i]) << i;
    }
    const Database::Container& box = *field.containers.element(1);
    EXPECT_EQ(box.money, 30);
    EXPECT_EQ(box.tool, database().tools().find("薬草"));
    EXPECT_EQ(box.condition.evaluate(), 1);
    // Without a tool the pointer is null, and without an expression the condition is unset, so
    // both need a check before use.
    EXPECT_EQ(field.containers.element(0)->tool, nullptr);
    EXPECT_FALSE(field.containers.element(0)->condition.isSet());
}

TEST_F(SiteLinkTest, ChestsWhoseOpenedFlagsReadTheSameAreRefusedNamingBoth)
{
    // Map "a_b" with chest "c" and map "a" with chest "b_c" would share the
    // flag "Container_w/a_b_c" and open together.
    const char* clash = "site{ folder w; map{ file a_b; container{ position 1; name c; } }"
                        " map{ file a; container{ position 2; name b_c; } } }";
    // The report lists w/a before w/a_b, although the document writes them the other way round.
    EXPECT_DEATH(loadWorld(kSites, kLinks, clash),
                 "two chests share one opened-flag:.*Container_w/a_b_c: map w/a chest b_c, map w/a_b chest c");
}

TEST_F(SiteLinkTest, ContainerReaderServesScriptsToo)
{
    loadWorld();
    Database::Container container;
    // Read outside any map, the container still gets its default name, since that depends on the
    // position alone.
    container.read(element("container{ position 7; }"));
    EXPECT_STREQ(container.name.text(), "07");
    EXPECT_DEATH(container.read(element("container{ position 1; tool 盾; }")), "database:1371");
}

} // namespace
