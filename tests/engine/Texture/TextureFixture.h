#pragma once

#include "ManagerImpl.h"
#include "TextureImpl.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Texture.h"
#include "RecordingDevice.h"
#include "platform/system/Clock.h"
#include "platform/system/Sleep.h"
#include "FileIO/src/ManagerImpl.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TextureTest {

inline std::shared_ptr<platform::gpu::Recorder> gRecorder;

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

// The plain file system, holding the load thread at each open while closed.
class GatedSource : public Tarvik::FileIO::Archive {
public:
    std::FILE* open(int* entryIndex, const char* path) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mOpen; });
        lock.unlock();
        return Archive::open(entryIndex, path);
    }

    void close()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = false;
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = true;
};

// The worker pool and the file manager over plain files (whose opens a test
// can hold), working in a fresh folder that is removed afterwards.
class FileFolder {
public:
    FileFolder()
    {
        std::string pattern = testing::TempDir() + "tarvik-texture-XXXXXX";
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(mPath.empty());
        mSaved = std::filesystem::current_path();
        std::filesystem::current_path(mPath);
        Tarvik::Threading::Manager::create(0);
        auto source = std::make_unique<GatedSource>();
        gate = source.get();
        Tarvik::FileIO::ManagerImpl::Sources sources;
        sources.push_back(std::move(source));
        Tarvik::FileIO::ManagerImpl::create(std::move(sources));
    }
    ~FileFolder()
    {
        gate->open();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        std::filesystem::current_path(mSaved);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    FileFolder(const FileFolder&) = delete;
    FileFolder& operator=(const FileFolder&) = delete;

    static void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A file the load thread writes, once it is there (written whole, then
    // renamed into place); empty when it never comes.
    static std::string waitForFile(const std::string& name)
    {
        if (!eventually([&] { return std::filesystem::exists(name); })) {
            return "";
        }
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    GatedSource* gate = nullptr;

private:
    std::string mPath;
    std::filesystem::path mSaved;
};

} // namespace TextureTest
