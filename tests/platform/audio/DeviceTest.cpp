#include "platform/audio/Device.h"

#include "Tone.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using platform::audio::Buffer;
using platform::audio::Device;
using platform::audio::Format;
using platform::audio::Result;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        const char* old = std::getenv(name);
        mHadValue = old != nullptr;
        if (old) {
            mOld = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (mHadValue) {
            setenv(mName, mOld.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    const char* mName;
    std::string mOld;
    bool mHadValue = false;
};

// Waits up to two seconds for the callback to move a playing buffer on.
bool cursorMoves(const Buffer& buffer)
{
    Uint64 until = SDL_GetTicks64() + 2000;
    while (SDL_GetTicks64() < until) {
        int play = 0;
        buffer.getCurrentPosition(&play, nullptr);
        if (play != 0) {
            return true;
        }
        SDL_Delay(5);
    }
    return false;
}

} // namespace

TEST(DeviceTest, ADriverThatIsNotThereFallsBackToTheDummyOne)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    Result result = Result::invalidCall;
    auto device = Device::open(&result);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(result, Result::ok);
    EXPECT_STREQ(device->driverName(), "dummy");

    // Even the dummy driver pumps the mixer.
    Format format{1, 44100, 16};
    std::unique_ptr<Buffer> buffer;
    ASSERT_EQ(device->mixer().createBuffer(format, 44100 * 2, &buffer), Result::ok);
    buffer->play(true);
    EXPECT_TRUE(cursorMoves(*buffer));
}

// The disk driver writes what was mixed to a file: a tone played through the
// device is found there at its level and pitch.
TEST(DeviceTest, TheDiskDriverRecordsTheMix)
{
    auto path = std::filesystem::temp_directory_path() / ("tarvik-audio-" + std::to_string(getpid()) + ".raw");
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvironment file("SDL_DISKAUDIOFILE", path.c_str());
        ScopedEnvironment delay("SDL_DISKAUDIODELAY", "1");
        Result result = Result::invalidCall;
        auto device = Device::open(&result);
        ASSERT_NE(device, nullptr);
        ASSERT_STREQ(device->driverName(), "disk");

        Format format{1, 44100, 16};
        std::unique_ptr<Buffer> buffer;
        auto bytes = test_audio::sineBytes(format, 1000.0, 20000.0, 44100);
        ASSERT_EQ(device->mixer().createBuffer(format, static_cast<int>(bytes.size()), &buffer), Result::ok);
        buffer->write(0, bytes.data(), static_cast<int>(bytes.size()));
        buffer->setVolume(-600);
        buffer->play(true);
        Uint64 until = SDL_GetTicks64() + 5000;
        // The device ran before the buffer started: wait for a margin of frames.
        while (std::filesystem::file_size(path) < 4 * 44100 * 2 && SDL_GetTicks64() < until) {
            SDL_Delay(5);
        }
        buffer.reset();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> frames(4 * 44100);
    in.read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
    ASSERT_EQ(in.gcount(), 4 * 44100 * 2);
    in.close();
    std::filesystem::remove(path);

    std::size_t start = 0;
    while (start < frames.size() && frames[start] == 0) {
        ++start;
    }
    ASSERT_LE(start + 44100, frames.size());
    auto m = test_audio::measure(frames.data() + start, 44100);
    EXPECT_NEAR(m.peak, 20000 * 0.5012, 200);
    EXPECT_NEAR(m.zeroCrossings, 2000, 4);
}
