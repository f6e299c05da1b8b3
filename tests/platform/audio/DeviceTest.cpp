#include "platform/audio/Device.h"

#include "Tone.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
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

// Waits for the callback to move a playing buffer on (twenty seconds at
// most, a hang guard).
bool cursorMoves(const Buffer& buffer)
{
    Uint64 until = SDL_GetTicks64() + 20000;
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
// device is found there at its level and pitch. The driver writes faster than
// real time, and for as long as the machine is slow to start the buffer it
// writes silence, so the file is followed as it grows until one second of the
// tone stands in it.
TEST(DeviceTest, TheDiskDriverRecordsTheMix)
{
    auto path = std::filesystem::temp_directory_path() / ("tarvik-audio-" + std::to_string(getpid()) + ".raw");
    std::vector<std::int16_t> tone;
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

        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.is_open());
        Uint64 until = SDL_GetTicks64() + 20000;
        std::int16_t chunk[4096];
        while (tone.size() < 44100 && SDL_GetTicks64() < until) {
            in.read(reinterpret_cast<char*>(chunk), sizeof(chunk));
            std::streamsize got = in.gcount() / 2;
            if (got == 0) {
                in.clear();
                SDL_Delay(2);
                continue;
            }
            for (std::streamsize i = 0; i < got && tone.size() < 44100; ++i) {
                if (!tone.empty() || chunk[i] != 0) {
                    tone.push_back(chunk[i]);
                }
            }
            if (in.gcount() % 2 != 0) {
                in.seekg(-1, std::ios::cur); // keep a half-written sample for the next read
            }
            in.clear();
        }
        buffer.reset();
    }
    std::filesystem::remove(path);

    ASSERT_EQ(tone.size(), 44100u);
    auto m = test_audio::measure(tone.data(), 44100);
    EXPECT_NEAR(m.peak, 20000 * 0.5012, 200);
    EXPECT_NEAR(m.zeroCrossings, 2000, 4);
}
