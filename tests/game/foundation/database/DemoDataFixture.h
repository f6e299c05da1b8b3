#pragma once

#include "foundation/database/Database.h"
#include "foundation/values/TermTable.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The whole database over the demo game's documents as the build converted
// them (see game_data), read through the file layer from the converted tree
// as the working folder.
class DemoDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(mFolder, sizeof(mFolder)), nullptr);
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        gDebugStream.create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        TermTable::create();
        Database::create();
    }

    void TearDown() override
    {
        Database::destroy();
        TermTable::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        gDebugStream.destroy();
        EXPECT_EQ(chdir(mFolder), 0);
    }

    char mFolder[4096] = {};
};
