/*
 * Holds the demo's data against what the game's code expects of it: sites found by fixed names, a
 * readable map file behind each site, a town's links, and the variables it reads.
 */
#include "DemoDataFixture.h"
#include "FakeDocuments.h"
#include "SeamDoubles.h"

#include "database/variables/VariableStore.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/LinkTable.h"
#include "database/RaceTable.h"
#include "database/ShellTable.h"
#include "database/SiteTable.h"
#include "database/values/TermTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using WorldDataTest = DemoDataFixture;

TEST_F(WorldDataTest, TheGameFindsItsFixedSitesAndEveryMapExists)
{
    const Database& database = *Database::instance();
    EXPECT_GE(database.shells().count(), 2);
    EXPECT_GT(database.enemies().count(), 0);
    EXPECT_GE(database.races().count(), 2);
    EXPECT_NE(database.sites().find("クルメラ"), nullptr);
    EXPECT_NE(database.sites().find("オープニング"), nullptr);
    for (int32_t i = 0; i < database.sites().count(); ++i) {
        // The path is relative, so the test has to run from the directory that holds src/data. A
        // site's file has no extension of its own.
        const std::string map = std::string("src/data/map/") + database.sites().at(i)->file.text() + ".fmf";
        EXPECT_EQ(access(map.c_str(), R_OK), 0) << map;
    }
    EXPECT_NE(database.links().linksOf("world/town"), nullptr);
}

TEST_F(WorldDataTest, EveryVariableTheGameReadsIsDeclared)
{
    VariableStore store;
    const char* integers[] = {"progress", "energy", "score", "loop", "battleCount", "winCount", "escapeCount",
                              "battleResult", "encounter", "clear", "answer", "クルメラ.固定", "クルメラ.レベル"};
    for (const char* name : integers) {
        // Looking up an undeclared integer ends the program, so a missing declaration shows as a
        // crash here and not as a failed comparison.
        EXPECT_EQ(store.integerValue(name), 0) << name;
    }
    EXPECT_STREQ(store.stringValue("BGM"), "");
}

} // namespace
