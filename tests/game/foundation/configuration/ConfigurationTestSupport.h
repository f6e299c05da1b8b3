/*
 * Moves the process into a new temporary directory for as long as an object lives, and writes and
 * reads whole files in binary, so line endings such as CR LF reach a test unchanged.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace ConfigurationTest {

// "config.ini" lives in the working folder: each test runs in a fresh folder
// of its own, removed afterwards.
class WorkingFolder {
public:
    WorkingFolder()
    {
        mPrevious = std::filesystem::current_path();
        std::string pattern = testing::TempDir() + "tarvik-config-XXXXXX";
        // mkdtemp replaces the X's inside pattern itself, so on success pattern already holds the
        // real folder name.
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(mPath.empty());
        std::filesystem::current_path(mPath);
    }
    ~WorkingFolder()
    {
        // Step out before deleting the folder. The error_code overload keeps a failed removal from
        // throwing out of the destructor.
        std::filesystem::current_path(mPrevious);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path mPrevious;
    std::string mPath;
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ConfigurationTest
