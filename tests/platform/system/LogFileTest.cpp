#include "platform/system/Debug.h"
#include "platform/system/LogFile.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A state folder of the test's own, named by XDG_STATE_HOME, and HOME pointing
// at a folder of its own too; both are restored afterwards.
class LogFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/log-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            mSaved.emplace_back(name, value ? value : "");
        }
        setenv("XDG_STATE_HOME", (mRoot / "state").c_str(), 1);
        setenv("HOME", (mRoot / "home").c_str(), 1);
    }

    void TearDown() override
    {
        platform::closeLogFile();
        for (const auto& [name, value] : mSaved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(mRoot);
    }

    fs::path logs() const { return mRoot / "state" / "tarvik"; }

    std::set<std::string> names(const fs::path& folder) const
    {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder)) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }

    fs::path mRoot;
    std::vector<std::pair<std::string, std::string>> mSaved;
};

TEST_F(LogFileTest, EveryLineOfTheRunReachesItsFileAndAFatalBoxNamesIt)
{
    EXPECT_EQ(platform::logFilePath(), nullptr);
    ASSERT_TRUE(platform::openLogFile());
    const fs::path path = platform::logFilePath();
    EXPECT_EQ(path.parent_path(), logs());
    EXPECT_EQ(fs::status(logs()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    testing::internal::CaptureStderr();
    platform::debugOutput("FileIO : can't open file!\n");
    platform::showMessageBox("Critical Error!", "Manager.cpp:31 : oops", platform::MessageIcon::Error);
    platform::showMessageBox("note", "nothing fatal", platform::MessageIcon::Information);
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string named = reinterpret_cast<const char*>(u8"ログ: ") + path.string();
    EXPECT_NE(shown.find("[Critical Error!] Manager.cpp:31 : oops\n" + named + "\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("nothing fatal\n" + named), std::string::npos) << shown;
    // The file holds what standard error got, line for line.
    EXPECT_EQ(contents(path), shown);

    platform::closeLogFile();
    EXPECT_EQ(platform::logFilePath(), nullptr);
    platform::debugOutput("after the close\n");
    EXPECT_EQ(contents(path), shown);
}

// The folder is outside input: of what stands there, only the logs' own
// regular files count and go, the oldest first, so that this run's file and
// the newest four before it stay.
TEST_F(LogFileTest, TheNewestRunsStayAndNothingElseInTheFolderIsTouched)
{
    fs::create_directories(logs());
    for (int day = 10; day < 17; ++day) {
        std::ofstream(logs() / ("game-202612" + std::to_string(day) + "-120000-1.log")) << day;
    }
    std::ofstream(mRoot / "outside.txt") << "kept";
    fs::create_symlink(mRoot / "outside.txt", logs() / "game-20261201-000000-1.log");
    fs::create_directory(logs() / "game-20261202-000000-1.log");
    std::ofstream(logs() / "notes.txt") << "kept";

    ASSERT_TRUE(platform::openLogFile());
    std::set<std::string> expected = {"game-20261201-000000-1.log", "game-20261202-000000-1.log", "notes.txt",
                                      "game-20261213-120000-1.log", "game-20261214-120000-1.log",
                                      "game-20261215-120000-1.log", "game-20261216-120000-1.log",
                                      fs::path(platform::logFilePath()).filename().string()};
    EXPECT_EQ(names(logs()), expected);
    EXPECT_EQ(contents(mRoot / "outside.txt"), "kept");
}

TEST_F(LogFileTest, WithoutAStateFolderTheLogGoesUnderHomeOrNowhere)
{
    // A relative XDG_STATE_HOME is ignored, as the convention has it.
    setenv("XDG_STATE_HOME", "relative/state", 1);
    ASSERT_TRUE(platform::openLogFile());
    EXPECT_EQ(fs::path(platform::logFilePath()).parent_path(), mRoot / "home" / ".local" / "state" / "tarvik");
    platform::closeLogFile();

    // A file where the folder should be: no log, one line, and output goes on.
    setenv("XDG_STATE_HOME", (mRoot / "blocked").c_str(), 1);
    std::ofstream(mRoot / "blocked") << "a file";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::openLogFile());
    platform::debugOutput("still said\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Log : " + (mRoot / "blocked" / "tarvik").string() + " is no folder"), std::string::npos)
        << said;
    EXPECT_NE(said.find("still said\n"), std::string::npos);
    EXPECT_EQ(platform::logFilePath(), nullptr);
}

TEST_F(LogFileTest, ARunThatWritesTooMuchStopsItsFileWithALine)
{
    ASSERT_TRUE(platform::openLogFile());
    const fs::path path = platform::logFilePath();
    const std::string block(1 << 20, 'x');
    for (std::size_t written = 0; written <= platform::kLogFileLimit; written += block.size()) {
        platform::writeLogFile(block.data(), block.size());
    }
    platform::writeLogFile("late\n", 5);
    const std::string kept = contents(path);
    EXPECT_LE(kept.size(), platform::kLogFileLimit + 200);
    EXPECT_NE(kept.find("the log is full"), std::string::npos);
    EXPECT_EQ(kept.find("late"), std::string::npos);
}

} // namespace
