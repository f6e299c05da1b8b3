#pragma once

#include "FakeDrawServices.h"
#include "RecordingManager.h"

#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

// An 800 x 600 picture manager, its fade cleared, over the recording graphics
// device, with the calls of creation forgotten.
class RecordingPicture : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        FakeDrawServices::reset();
        manager = Picture::Manager::create(800, 600);
        ASSERT_NE(manager, nullptr);
        manager->setFade(0);
        takeCalls();
    }
    void TearDown() override
    {
        Picture::Manager::destroy();
        RecordingManager::TearDown();
    }

    Picture::Manager* manager = nullptr;
};
