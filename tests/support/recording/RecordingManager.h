#pragma once

#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A graphics manager over a recording device whose capabilities the test
// chooses: nothing is drawn, every device call is logged.
class RecordingManager : public testing::Test {
protected:
    void SetUp() override
    {
        sRecorder = std::make_shared<platform::gpu::Recorder>();
        Tarvik::Graphics::setSystemFactory(
            [](Tarvik::WindowHandle) { return platform::gpu::createRecordingSystem(sRecorder); });
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        gDebugStream.create();
        platform::gpu::Capabilities& caps = sRecorder->capabilities;
        caps.vertexShaderVersion = 0x101;
        caps.pixelShaderVersion = 0x200;
        caps.maxAnisotropy = 16;
        caps.minFilterCaps = platform::gpu::FILTER_CAP_POINT | platform::gpu::FILTER_CAP_LINEAR |
                             platform::gpu::FILTER_CAP_ANISOTROPIC;
        caps.magFilterCaps = caps.minFilterCaps;
        caps.mipFilterCaps = platform::gpu::FILTER_CAP_POINT | platform::gpu::FILTER_CAP_LINEAR;
    }

    void TearDown() override
    {
        Tarvik::Graphics::Manager::destroy();
        gDebugStream.destroy();
        Tarvik::Graphics::setSystemFactory(nullptr);
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        sRecorder.reset();
    }

    // Creates an 800 x 600 windowed manager and forgets the calls so far.
    void create()
    {
        Tarvik::Graphics::Manager::create(nullptr, 800, 600, false, true, false);
        sRecorder->clearCalls();
    }

    // The calls logged since the last look, which are then forgotten.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> calls = sRecorder->calls();
        sRecorder->clearCalls();
        return calls;
    }

    // Loses the device and resets it.
    void resetDevice()
    {
        sRecorder->inject("Present", platform::gpu::DEVICE_LOST);
        graphics.beginDraw();
        graphics.endDraw();
        sRecorder->inject("TestCooperativeLevel", platform::gpu::DEVICE_NOT_RESET);
        graphics.restore();
        ASSERT_TRUE(graphics.canRender());
    }

    static inline std::shared_ptr<platform::gpu::Recorder> sRecorder;
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
};
