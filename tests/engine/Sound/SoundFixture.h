#pragma once

#include "ManagerImpl.h"
#include "WavBuilder.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Sound/Wave.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_sound {

// The engine up to the sound module, on a mixer the test pumps itself, with
// the wave files of a test in a folder of their own.
class SoundTest : public testing::Test {
protected:
    static constexpr int kLookAhead = 256;

    void SetUp() override
    {
        gDebugStream.create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::Sound::createManagerOnMixer(mMixer);
        mFolder = "sound-test-" + std::to_string(getpid());
        std::filesystem::create_directories(mFolder);
    }

    void TearDown() override
    {
        Tarvik::Sound::Manager::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        gDebugStream.destroy();
        std::filesystem::remove_all(mFolder);
    }

    // Writes the file and waits (twenty seconds at most, a hang guard) for the
    // wave to be ready.
    Tarvik::Sound::Wave loadWave(const char* name, const std::vector<unsigned char>& bytes)
    {
        std::string path = mFolder + "/" + name;
        writeFile(path, bytes);
        Tarvik::Sound::Wave wave = Tarvik::Sound::Wave::create(path.c_str());
        for (int i = 0; i < 20000 && !wave.isReady(); ++i) {
            Tarvik::Threading::sleep(1);
        }
        return wave;
    }

    std::vector<std::int16_t> pump(int frames)
    {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
        mMixer.mix(out.data(), frames);
        return out;
    }

    platform::audio::Mixer mMixer{44100, kLookAhead};
    std::string mFolder;
};

} // namespace test_sound
