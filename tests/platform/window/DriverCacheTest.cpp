#include "platform/window/DriverCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDriverSwitches[] = {"MESA_SHADER_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR",
                                           "MESA_SHADER_CACHE_MAX_SIZE"};

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

// A folder of the test's own, which others may pass through (a child that
// has become nobody looks inside it), and the driver's switches as they were
// before, restored afterwards.
class DriverCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/driver-cache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        fs::permissions(mRoot, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const char* name : kDriverSwitches) {
            const char* value = std::getenv(name);
            mSaved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }

    void TearDown() override
    {
        for (const auto& [name, value] : mSaved) {
            if (value.has_value()) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        fs::permissions(mRoot, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(mRoot);
    }

    // The cache needs its room on the disk of the test's folder; a disk that
    // has not got it says nothing of the rule.
    bool roomy() const
    {
        struct statvfs disk;
        return statvfs(mRoot.c_str(), &disk) == 0 &&
               static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >=
                   2 * (platform::kDriverCacheSize + platform::kDriverCacheRoom);
    }

    fs::path mRoot;
    std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

TEST_F(DriverCacheTest, AFolderWithRoomHoldsTheCacheAndACacheThePlayerTurnedOffStaysOff)
{
    if (!roomy()) {
        GTEST_SKIP() << "the disk of " << mRoot << " has not the room the driver's cache asks for";
    }
    EXPECT_EQ(platform::placeDriverCache(mRoot.string()), (mRoot / "driver").string());
    EXPECT_TRUE(fs::is_directory(mRoot / "driver"));
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DIR"), (mRoot / "driver").string());
    EXPECT_EQ(variable("MESA_SHADER_CACHE_MAX_SIZE"), "32M");
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DISABLE"), "(unset)");

    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    platform::placeDriverCache(mRoot.string());
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DISABLE"), "true");
}

// Where the driver's folder cannot be made, the line names the cause, not a
// want of room, and the cache is off. The superuser passes every permission,
// so the calls are made in a child that, as such, has become nobody.
TEST_F(DriverCacheTest, AFolderThatCannotBeMadeIsNamedWithItsCause)
{
    std::ofstream(mRoot / "plain") << "a file";
    fs::create_directory(mRoot / "locked");
    fs::permissions(mRoot / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    const std::pair<fs::path, const char*> cases[] = {
        {mRoot / "plain", "Not a directory"},
        {mRoot / "locked", "Permission denied"},
    };
    for (const auto& [folder, cause] : cases) {
        const fs::path said = mRoot / "said.txt";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
                _exit(120);
            }
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(121);
            }
            const std::string placed = platform::placeDriverCache(folder.string());
            _exit(placed.empty() && variable("MESA_SHADER_CACHE_DISABLE") == "true" ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder << " " << status;
        const std::string line = contents(said);
        EXPECT_EQ(line, "GL : " + (folder / "driver").string() + " cannot be made a folder: " + cause +
                            ": the driver's shader cache is off for this run, and the programs are compiled\n")
            << folder;
    }
}

} // namespace
