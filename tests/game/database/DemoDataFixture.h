#pragma once

#include "RecordingManager.h"

#include "DemoServices.h"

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
        createDemoServices();
    }

    void TearDown() override
    {
        destroyDemoServices();
        RecordingManager::TearDown();
        EXPECT_EQ(chdir(mFolder), 0);
    }

    char mFolder[4096] = {};
};
