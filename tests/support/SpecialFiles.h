#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// What the player's machine may hold where a reader expects a plain file:
// the rows each reader of outside files is tried with.
namespace SpecialFiles {

enum class Kind { Missing, Folder, Pipe, EndlessDevice, Oversized };

struct Row {
    Kind kind;
    const char* name;
};

inline constexpr Row kRows[] = {
    {Kind::Missing, "missing"},
    {Kind::Folder, "a folder"},
    {Kind::Pipe, "a named pipe"},
    {Kind::EndlessDevice, "a link to /dev/zero"},
    {Kind::Oversized, "a sparse file beyond the reader's size"},
};

// Replaces whatever is at the path (its folder exists) with the row's kind;
// an oversized file is a sparse one of oversize bytes.
inline void plant(const std::string& path, Kind kind, std::int64_t oversize)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (kind) {
    case Kind::Missing:
        break;
    case Kind::Folder:
        std::filesystem::create_directory(path);
        break;
    case Kind::Pipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::EndlessDevice:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Kind::Oversized: {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(oversize)), 0);
        ::close(fd);
        break;
    }
    }
}

// Runs the read on a thread of its own and says whether it ended within a
// generous deadline. A read that hangs in opening the pipe at pipePath is
// let go by opening the pipe's other end, so that the test fails rather
// than blocks.
inline bool endsInTime(const std::string& pipePath, const std::function<void()>& read)
{
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done.store(true);
    });
    // 20 s, in steps of 10 ms (<chrono> itself does not compile in the
    // game's character set).
    for (int waited = 0; waited < 2000 && !done.load(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ended = done.load();
    if (!ended) {
        int fd = ::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    reader.join();
    return ended;
}

} // namespace SpecialFiles
