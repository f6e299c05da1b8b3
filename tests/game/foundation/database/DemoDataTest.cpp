#include "DemoDataFixture.h"
#include "FakeServices.h"

#include "foundation/database/AbilityTable.h"
#include "foundation/database/Database.h"
#include "foundation/database/StateTable.h"
#include "foundation/database/ToolTable.h"
#include "foundation/values/StateFlags.h"
#include "foundation/values/TermTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using DemoDataTest = DemoDataFixture;

TEST_F(DemoDataTest, EveryTableLoads)
{
    const Database& database = *Database::instance();
    EXPECT_GT(database.states().count(), 0);
    EXPECT_LE(database.states().count(), StateFlags::kCount);
    EXPECT_GT(database.abilities().count(), 0);
    // Whether every tool's icon is among the GUI icon pictures is
    // data-check's to find, with the real pictures (DataCheckTest).
    EXPECT_GT(database.tools().count(), 0);
}

TEST_F(DemoDataTest, TheBattleFindsEveryStateItKnowsById)
{
    const int32_t ids[] = {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 205, 206, 301, 302};
    const Database::StateTable& states = Database::instance()->states();
    for (int32_t id : ids) {
        const int32_t index = states.indexOf(id, -1);
        EXPECT_EQ(states.at(index)->ID, id);
    }
}

} // namespace
