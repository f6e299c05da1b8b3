#pragma once

#include "Tarvik/Base/DebugStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace FileIOTest {

// A fresh folder for one test, removed with everything in it afterwards.
// The file layer takes the game's paths inside the working folder only, so
// the folder stands in the temporary folder, which is the working folder
// while it lives, and is named from there.
class TemporaryFolder {
public:
    TemporaryFolder() : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(testing::TempDir());
        std::string pattern = "tarvik-fileio-XXXXXX";
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(mPath.empty());
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
        std::filesystem::current_path(mPrevious, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The name of a file in the folder, from the working folder.
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }
    const std::string& path() const { return mPath; }

private:
    std::filesystem::path mPrevious;
    std::string mPath;
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void putWord(std::string* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

inline std::string trailer(std::uint32_t blockSize, std::uint32_t tableBlock)
{
    std::string t;
    putWord(&t, blockSize);
    putWord(&t, tableBlock);
    return t;
}

struct RawEntry {
    std::uint32_t block, stored, unpacked, buffer, nameLength;
    std::string name;
};

// An archive of block size 1 with the data first and the table right after.
inline std::string archiveOf(const std::string& data, const std::vector<RawEntry>& entries)
{
    std::string bytes = data;
    putWord(&bytes, static_cast<std::uint32_t>(entries.size()));
    for (const RawEntry& e : entries) {
        for (std::uint32_t w : {e.block, e.stored, e.unpacked, e.buffer, e.nameLength}) {
            putWord(&bytes, w);
        }
        bytes += e.name;
    }
    return bytes + trailer(1, static_cast<std::uint32_t>(data.size()));
}

// The log stream for a test's span, its lines collected from the debugger
// output (standard error).
class CapturedLog {
public:
    CapturedLog()
    {
        gDebugStream.create();
        testing::internal::CaptureStderr();
    }
    ~CapturedLog()
    {
        if (!mTaken) {
            testing::internal::GetCapturedStderr();
        }
        gDebugStream.destroy();
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Everything logged so far; ends the capture.
    std::string text()
    {
        mTaken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool mTaken = false;
};

} // namespace FileIOTest
