#pragma once

#include "RecordingManager.h"

#include "foundation/database/Database.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/values/TermTable.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The whole database over the demo game's documents as the build converted
// them (see game_data), read through the file layer from the converted tree
// as the working folder. The battle's immediate pictures are built on a
// recording graphics device and its sounds taken through the resource cache.
class DemoDataFixture : public RecordingManager {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(mFolder, sizeof(mFolder)), nullptr);
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        RecordingManager::SetUp();
        create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::Sound::Manager::create(nullptr);
        ResourceCache::create();
        TermTable::create();
        Database::create();
    }

    void TearDown() override
    {
        Database::destroy();
        TermTable::destroy();
        ResourceCache::destroy();
        Tarvik::Sound::Manager::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        RecordingManager::TearDown();
        EXPECT_EQ(chdir(mFolder), 0);
    }

    char mFolder[4096] = {};
};
