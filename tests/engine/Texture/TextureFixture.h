#pragma once

#include "ManagerImpl.h"
#include "TextureImpl.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Texture.h"
#include "platform/gpu/Recording.h"
#include "platform/system/Clock.h"
#include "platform/system/Sleep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TextureTest {

inline std::shared_ptr<platform::gpu::Recorder> gRecorder;

// The log stream, its lines taken from the debugger output (standard error).
class Log {
public:
    Log()
    {
        gDebugStream.create();
        testing::internal::CaptureStderr();
    }
    ~Log()
    {
        if (!mTaken) {
            testing::internal::GetCapturedStderr();
        }
        gDebugStream.destroy();
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Everything logged so far; ends the capture.
    std::string text()
    {
        mTaken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool mTaken = false;
};

// A graphics manager over a recording device, whose textures keep real
// texels: decoding is seen without a GPU.
class RecordingTextures : public testing::Test {
protected:
    void SetUp() override
    {
        gRecorder = std::make_shared<platform::gpu::Recorder>();
        Tarvik::Graphics::setSystemFactory(
            [](Tarvik::WindowHandle) { return platform::gpu::createRecordingSystem(gRecorder); });
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        Tarvik::Graphics::Manager::create(nullptr, 800, 600, false, true, false);
        gRecorder->clearCalls();
    }

    void TearDown() override
    {
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Graphics::setSystemFactory(nullptr);
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        gRecorder.reset();
    }

    // The texels of a whole mip level, row by row.
    static std::vector<std::uint32_t> level(Tarvik::Graphics::Texture& texture, int level)
    {
        int width = std::max(1, texture.width() >> level);
        int height = std::max(1, texture.height() >> level);
        unsigned* pixels = nullptr;
        int pitch = 0;
        texture.lock(&pixels, &pitch, 0, 0, width, height, level);
        std::vector<std::uint32_t> texels;
        for (int y = 0; y < height; ++y) {
            const unsigned* row = reinterpret_cast<const unsigned*>(reinterpret_cast<const char*>(pixels) + y * pitch);
            texels.insert(texels.end(), row, row + width);
        }
        texture.unlock(&pixels, level);
        return texels;
    }

    Log mLog;
};

// Polls as a caller of the engine does; false when `done` stays false for 20 s.
template <class Done> bool eventually(Done done)
{
    std::uint32_t start = platform::milliseconds();
    while (!done()) {
        if (platform::milliseconds() - start > 20000u) {
            return false;
        }
        platform::sleepMilliseconds(1);
    }
    return true;
}

} // namespace TextureTest
