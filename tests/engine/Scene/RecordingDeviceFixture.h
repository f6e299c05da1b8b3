#pragma once

#include "Graphics/src/ManagerImpl.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Manager.h"
#include "platform/gpu/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// An 800 x 600 graphics manager over a device that draws nothing and logs
// every call.
class RecordingDeviceFixture : public testing::Test {
protected:
    void SetUp() override
    {
        sRecorder = std::make_shared<platform::gpu::Recorder>();
        Tarvik::Graphics::setSystemFactory(
            [](Tarvik::WindowHandle) { return platform::gpu::createRecordingSystem(sRecorder); });
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        gDebugStream.create();
        Tarvik::Graphics::Manager::create(nullptr, 800, 600, false, true, false);
        sRecorder->clearCalls();
    }

    void TearDown() override
    {
        Tarvik::Graphics::Manager::destroy();
        gDebugStream.destroy();
        Tarvik::Graphics::setSystemFactory(nullptr);
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        sRecorder.reset();
    }

    // The logged calls that start with the prefix, in order.
    static std::vector<std::string> callsStartingWith(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& call : sRecorder->calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
    static std::size_t locks() { return callsStartingWith("LockRect").size(); }

    static inline std::shared_ptr<platform::gpu::Recorder> sRecorder;
};
