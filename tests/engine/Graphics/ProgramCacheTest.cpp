#include "platform/gpu/OpenGLDevice.h"
#include "platform/gpu/ProgramCache.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::gpu::opengl::ProgramCache;
namespace fs = std::filesystem;

namespace {

// A folder of the test's own, gone afterwards.
struct CacheFolder {
    fs::path path = fs::temp_directory_path() / ("program-cache-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CacheFolder() { fs::remove_all(path); }
    ~CacheFolder() { fs::remove_all(path); }
};

ProgramCache::Binary binaryOf(std::vector<std::uint8_t> bytes)
{
    ProgramCache::Binary binary;
    binary.format = 7;
    binary.bytes = std::move(bytes);
    return binary;
}

std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A cache file laid out as a save writes it, by hand: the magic, the
// identity, the count, each entry's program, format, length, check and
// bytes, then the FNV-1a hash of all before it, computed over whatever the
// file holds.
struct CacheFile {
    std::string bytes = "TVKPROG2";

    CacheFile& word(std::uint32_t value) { return raw(&value, sizeof value); }
    CacheFile& wide(std::uint64_t value) { return raw(&value, sizeof value); }
    CacheFile& text(const std::string& value) { return raw(value.data(), value.size()); }
    CacheFile& raw(const void* data, std::size_t size)
    {
        bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    // The check is the one a save writes for the bytes present.
    CacheFile& entry(std::uint64_t program, std::uint32_t length, std::size_t present)
    {
        const ProgramCache::Binary binary = binaryOf(std::vector<std::uint8_t>(present, 0x5a));
        wide(program).word(7).word(length).wide(ProgramCache::check(program, binary));
        bytes.append(present, '\x5a');
        return *this;
    }
    CacheFile& entry(std::uint64_t program, const std::vector<std::uint8_t>& binary, std::uint64_t check)
    {
        wide(program).word(7).word(static_cast<std::uint32_t>(binary.size())).wide(check);
        return raw(binary.data(), binary.size());
    }
    std::string sealed() const
    {
        std::uint64_t hash = 1469598103934665603ull;
        for (char c : bytes) {
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
        }
        std::string out = bytes;
        out.append(reinterpret_cast<const char*>(&hash), sizeof hash);
        return out;
    }
};

void skipMessages(platform::Window&, const platform::Message&)
{
}

} // namespace

// What one run keeps, the next of the same driver finds; another driver's
// cache is another file; nothing changed writes nothing, and a save leaves
// only the file itself in the folder (its temporary file took its place).
TEST(ProgramCache, KeepsProgramsBetweenRunsOfOneDriver)
{
    CacheFolder folder;
    const std::uint64_t program = ProgramCache::combine(ProgramCache::key("vertex"), ProgramCache::key("pixel"));
    const std::uint64_t shader = ProgramCache::key("pixel");
    EXPECT_NE(program, ProgramCache::combine(ProgramCache::key("pixel"), ProgramCache::key("vertex")));
    {
        ProgramCache cache("driver A\n", folder.path.string());
        EXPECT_EQ(cache.find(program), nullptr);
        EXPECT_FALSE(cache.compiles(shader));
        cache.save();
        EXPECT_FALSE(fs::exists(folder.path)) << "nothing to keep";
        cache.store(program, binaryOf({1, 2, 3}));
        cache.markCompiles(shader);
        cache.save();
    }
    ASSERT_TRUE(fs::is_directory(folder.path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);

    ProgramCache again("driver A\n", folder.path.string());
    ASSERT_NE(again.find(program), nullptr);
    EXPECT_EQ(again.find(program)->format, 7u);
    EXPECT_EQ(again.find(program)->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(again.compiles(shader));
    EXPECT_EQ(again.find(shader), nullptr) << "a shader known to compile has no binary";
    const auto written = fs::last_write_time(again.path());
    again.save();
    EXPECT_EQ(fs::last_write_time(again.path()), written) << "nothing changed";

    ProgramCache other("driver B\n", folder.path.string());
    EXPECT_NE(other.path(), again.path());
    EXPECT_EQ(other.find(program), nullptr);
    // A file of driver A under B's name is refused as well.
    fs::copy_file(again.path(), other.path());
    EXPECT_EQ(ProgramCache("driver B\n", folder.path.string()).find(program), nullptr);
}

// A damaged file counts as empty, whatever the damage, and is replaced whole
// at the next save.
TEST(ProgramCache, ADamagedFileCountsAsEmpty)
{
    CacheFolder folder;
    const std::uint64_t program = ProgramCache::key("program");
    std::string path;
    {
        ProgramCache cache("driver\n", folder.path.string());
        cache.store(program, binaryOf(std::vector<std::uint8_t>(64, 0xab)));
        cache.save();
        path = cache.path();
    }
    const std::vector<char> good = fileBytes(path);
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Damage> damages = {
        {"empty", {}},
        {"cut short", std::vector<char>(good.begin(), good.end() - 1)},
        {"cut in the binary", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size()) / 2)},
        {"one byte more", good},
        {"a byte changed", good},
        {"another magic", good},
        {"the older layout's magic", good},
    };
    damages[3].bytes.push_back(0);
    damages[4].bytes[good.size() / 2] ^= 0x10;
    damages[5].bytes[0] = 'X';
    damages[6].bytes[7] = '1';
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(damage.bytes.data(), static_cast<std::streamsize>(damage.bytes.size()));
        }
        ProgramCache cache("driver\n", folder.path.string());
        EXPECT_EQ(cache.find(program), nullptr);
        cache.store(program, binaryOf({9}));
        cache.save();
        ProgramCache again("driver\n", folder.path.string());
        ASSERT_NE(again.find(program), nullptr);
        EXPECT_EQ(again.find(program)->bytes, (std::vector<std::uint8_t>{9}));
    }
}

// A file whose checksum holds over the damage is refused by the parser's own
// bounds, each alone: a count above the cap (with every entry present), a
// length past the end, a length above the binary bound (with its bytes
// present), an identity of the right length but other text, bytes left over.
TEST(ProgramCache, ParsesOnlyWithinItsBounds)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    fs::create_directories(folder.path);
    auto header = [&identity](const std::string& named, std::uint32_t count) {
        CacheFile file;
        file.word(static_cast<std::uint32_t>(named.size())).text(named).word(count);
        return file;
    };
    // The layout is the reader's: sound, the file loads.
    writeFile(path, header(identity, 1).entry(1, 3, 3).sealed());
    ASSERT_NE(ProgramCache(identity, folder.path.string()).find(1), nullptr);

    CacheFile overCount = header(identity, ProgramCache::kMaxEntries + 1);
    for (std::uint32_t i = 1; i <= ProgramCache::kMaxEntries + 1; ++i) {
        overCount.entry(i, 1, 1);
    }
    struct Damage {
        const char* what;
        std::string bytes;
    };
    const Damage damages[] = {
        {"a count above the cap", overCount.sealed()},
        {"a length past the end", header(identity, 1).entry(1, 1000, 10).sealed()},
        {"a length above the binary bound",
         header(identity, 1).entry(1, ProgramCache::kMaxBinary + 1, ProgramCache::kMaxBinary + 1).sealed()},
        {"another identity of the same length", header("drivex\n", 1).entry(1, 3, 3).sealed()},
        {"bytes left at the end", header(identity, 1).entry(1, 3, 3).text("?").sealed()},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        writeFile(path, damage.bytes);
        ProgramCache cache(identity, folder.path.string());
        EXPECT_EQ(cache.find(1), nullptr);
        EXPECT_FALSE(cache.compiles(1));
    }
}

// At each bound itself a file loads: as many entries as a save keeps, a
// binary of the largest length, and a file of the largest size.
TEST(ProgramCache, LoadsAtEachOfItsBounds)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    fs::create_directories(folder.path);
    auto header = [&identity](std::uint32_t count) {
        CacheFile file;
        file.word(static_cast<std::uint32_t>(identity.size())).text(identity).word(count);
        return file;
    };
    CacheFile most = header(ProgramCache::kMaxEntries);
    for (std::uint32_t i = 1; i <= ProgramCache::kMaxEntries; ++i) {
        most.entry(i, 1, 1);
    }
    // Four entries fill the largest file to its last byte: the magic, the
    // identity and the count, 24 bytes ahead of each binary and the hash.
    constexpr std::size_t kHead = 8 + 4 + 7 + 4;
    constexpr std::size_t kLast = ProgramCache::kMaxFile - kHead - 4 * 24 - 8 - 3 * ProgramCache::kMaxBinary;
    static_assert(kLast <= ProgramCache::kMaxBinary);
    CacheFile largest = header(4);
    for (std::uint64_t i = 1; i <= 3; ++i) {
        largest.entry(i, ProgramCache::kMaxBinary, ProgramCache::kMaxBinary);
    }
    largest.entry(4, kLast, kLast);
    ASSERT_EQ(largest.sealed().size(), ProgramCache::kMaxFile);
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t program;
    } bounds[] = {
        {"the most entries", most.sealed(), ProgramCache::kMaxEntries},
        {"a binary of the largest length",
         header(1).entry(1, ProgramCache::kMaxBinary, ProgramCache::kMaxBinary).sealed(), 1},
        {"a file of the largest size", largest.sealed(), 4},
    };
    for (const auto& bound : bounds) {
        SCOPED_TRACE(bound.what);
        writeFile(path, bound.bytes);
        EXPECT_NE(ProgramCache(identity, folder.path.string()).find(bound.program), nullptr);
    }
}

// A binary filed under another program's key, in a file sealed again over
// the move, is left out with one log line naming the file, whether the
// entry kept its own check or came whole with the other's; the rest of the
// file holds, and the next save leaves the moved ones out even when nothing
// new is stored.
TEST(ProgramCache, LeavesOutWhatIsFiledUnderAKeyNotItsOwn)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    fs::create_directories(folder.path);
    const std::vector<std::uint8_t> one = {1, 1}, two = {2, 2, 2}, three = {3}, five = {5}, none;
    auto check = [](std::uint64_t program, const std::vector<std::uint8_t>& bytes) {
        return ProgramCache::check(program, binaryOf(bytes));
    };
    CacheFile file;
    file.word(static_cast<std::uint32_t>(identity.size())).text(identity).word(5);
    file.entry(1, two, check(1, one)).entry(2, one, check(2, two)).entry(3, three, check(3, three));
    file.entry(4, five, check(5, five)).entry(6, none, check(6, none));
    writeFile(path, file.sealed());

    testing::internal::CaptureStderr();
    {
        ProgramCache cache(identity, folder.path.string());
        for (std::uint64_t moved : {1, 2, 4}) {
            EXPECT_EQ(cache.find(moved), nullptr) << moved;
        }
        ASSERT_NE(cache.find(3), nullptr);
        EXPECT_EQ(cache.find(3)->bytes, three);
        EXPECT_TRUE(cache.compiles(6));
        cache.save();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;

    testing::internal::CaptureStderr();
    ProgramCache mended(identity, folder.path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mended.find(1), nullptr);
    EXPECT_EQ(mended.find(4), nullptr);
    ASSERT_NE(mended.find(3), nullptr);
    EXPECT_TRUE(mended.compiles(6));
}

// Whatever stands at the path instead of a cache file is read as empty,
// with one line in the log and without waiting for anything: a named pipe
// (which no writer opens), a file larger than a save writes, a folder. A
// save replaces what it can; a folder switches the cache off for the run.
TEST(ProgramCache, AnythingButACacheFileAtThePathReadsAsEmpty)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    struct Case {
        const char* what;
        void (*plant)(const std::string& path);
        bool replaced;
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, true},
        {"a file too large",
         [](const std::string& at) {
             writeFile(at, "TVKPROG1");
             fs::resize_file(at, ProgramCache::kMaxFile + 1);
         },
         true},
        {"a folder", [](const std::string& at) { fs::create_directories(at + "/inside"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        c.plant(path);

        // Should the open wait for a writer, one comes after a while, so
        // that the test ends and fails.
        std::mutex mutex;
        std::condition_variable done;
        bool constructed = false;
        bool waited = false;
        std::thread writer([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!done.wait_for(lock, std::chrono::seconds(5), [&] { return constructed; })) {
                waited = true;
                int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    close(fd);
                }
            }
        });
        testing::internal::CaptureStderr();
        {
            ProgramCache cache(identity, folder.path.string());
            {
                std::lock_guard<std::mutex> lock(mutex);
                constructed = true;
            }
            done.notify_one();
            writer.join();
            EXPECT_FALSE(waited) << "the open waited for a writer";
            EXPECT_EQ(cache.find(1), nullptr);
            cache.store(1, binaryOf({4, 5}));
            cache.save();
            cache.store(2, binaryOf({6}));
            cache.save();
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
        ProgramCache again(identity, folder.path.string());
        EXPECT_EQ(again.find(1) != nullptr, c.replaced);
        EXPECT_EQ(again.find(2) != nullptr, c.replaced);
    }
}

// What a thread of this process is blocked in: its /proc line of the system
// call ("running" while it runs or may run).
std::string blockedIn(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string first;
    in >> first;
    return first;
}

// The path is looked at before anything at it is opened: a named pipe is
// never opened, so a writer waiting at its other end for a reader still
// waits once the cache has been read.
TEST(ProgramCache, LooksAtWhatStandsAtThePathBeforeOpeningIt)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    fs::create_directories(folder.path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::atomic<pid_t> writerId{0};
    std::thread writer([&] {
        writerId = gettid();
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
        }
    });
    // The test's own reader lets the writer go, however the test ends.
    auto release = [&] {
        const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (reader >= 0) {
            close(reader);
        }
    };
    // Until the writer waits in its open, for 10 s at most; a system that
    // does not tell where a thread waits cannot show the rule.
    auto seconds = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec;
    };
    const auto limit = seconds() + 10;
    std::string waiting;
    while (waiting != std::to_string(SYS_openat)) {
        if (writerId != 0) {
            waiting = blockedIn(writerId);
            if (waiting.empty()) {
                release();
                GTEST_SKIP() << "/proc/self/task/" << writerId << "/syscall cannot be read";
            }
        }
        if (seconds() > limit) {
            release();
            FAIL() << "the writer did not wait in its open within 10 s (last seen: \"" << waiting << "\")";
        }
        std::this_thread::yield();
    }
    testing::internal::CaptureStderr();
    { ProgramCache cache(identity, folder.path.string()); }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(blockedIn(writerId), std::to_string(SYS_openat)) << "the cache opened the pipe";
    release();
}

// A save keeps what a load accepts, in entries and in bytes, so that a full
// cache still reads at the next start; what this run did not use goes
// first, so that a full cache still takes what is new.
TEST(ProgramCache, ASaveKeepsWithinTheBoundsDroppingWhatThisRunDidNotUseFirst)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::uint64_t first = 1;
    {
        ProgramCache cache(identity, folder.path.string());
        for (std::uint64_t i = first; i < first + ProgramCache::kMaxEntries + 50; ++i) {
            if (i % 2 == 0) {
                cache.markCompiles(i);
            } else {
                cache.store(i, binaryOf({static_cast<std::uint8_t>(i)}));
            }
        }
        cache.save();
    }
    auto count = [&](ProgramCache& cache, std::uint64_t from, std::uint64_t to) {
        int found = 0;
        for (std::uint64_t i = from; i < to; ++i) {
            found += cache.compiles(i) ? 1 : 0;
        }
        return found;
    };
    const std::uint64_t fresh = 100000;
    const std::uint64_t end = first + ProgramCache::kMaxEntries + 50;
    {
        ProgramCache cache(identity, folder.path.string());
        EXPECT_EQ(count(cache, first, first + 200), 200) << "the first stored are kept";
        EXPECT_EQ(count(cache, end - 50, end), 0) << "the last stored are not";
        for (std::uint64_t i = fresh; i < fresh + 100; ++i) {
            cache.store(i, binaryOf({1}));
        }
        cache.save();
    }
    ProgramCache cache(identity, folder.path.string());
    EXPECT_EQ(count(cache, fresh, fresh + 100), 100) << "what is new is kept";
    EXPECT_EQ(count(cache, first, first + 200), 200) << "what the run used is kept";
    EXPECT_EQ(count(cache, first + 200, end), ProgramCache::kMaxEntries - 300) << "what it did not use makes room";

    // In bytes: five binaries of the largest size make more than a file holds.
    {
        ProgramCache large("large driver\n", folder.path.string());
        for (std::uint64_t i = 1; i <= 5; ++i) {
            large.store(i, binaryOf(std::vector<std::uint8_t>(ProgramCache::kMaxBinary, 1)));
        }
        large.save();
        EXPECT_LE(fs::file_size(large.path()), ProgramCache::kMaxFile);
    }
    ProgramCache large("large driver\n", folder.path.string());
    EXPECT_EQ(count(large, 1, 6), 3) << "the first three stored fit";
    EXPECT_NE(large.find(1), nullptr);
}

// A change is written once it has waited a few seconds, never at the step of
// the frame that made it, so that what a scene links over its first frames
// goes in one write; a large file goes in slices over several steps, the
// previous file whole until the last, and a change made during a write waits
// for the next. A save writes at once, starting again from the entries when
// a write under way is older than they are; a write under way when the cache
// goes is dropped, and the previous file stays.
TEST(ProgramCache, WritesAFewSecondsAfterAChangeASliceAStep)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string at = folder.path.string();
    auto kept = [&](std::uint64_t program) { return ProgramCache(identity, at).find(program) != nullptr; };
    const std::vector<std::uint8_t> large(3 * ProgramCache::kSliceBytes + 10, 2);
    std::uint32_t now = 0xffffff00u;
    std::string path;
    {
        ProgramCache cache(identity, at);
        path = cache.path();
        cache.store(1, binaryOf({1}));
        cache.step(now);
        now += ProgramCache::kSaveDelay - 1;
        cache.step(now);
        EXPECT_FALSE(fs::exists(path)) << "written before the delay";
        now += 1;
        cache.step(now);
        EXPECT_TRUE(kept(1)) << "a small file in one step";

        cache.store(2, binaryOf(large));
        cache.step(now);
        now += ProgramCache::kSaveDelay;
        int steps = 0;
        for (; !kept(2) && steps < 10; ++steps) {
            EXPECT_TRUE(kept(1)) << "the previous file whole before step " << steps;
            if (steps == 1) {
                cache.store(3, binaryOf({3}));
            }
            cache.step(now);
        }
        EXPECT_EQ(steps, 4) << "a slice a step";
        EXPECT_FALSE(kept(3)) << "a change made during a write";
        cache.step(now);
        EXPECT_FALSE(kept(3)) << "waits from the step after the write";
        cache.store(4, binaryOf({4}));
        cache.save();
        EXPECT_TRUE(kept(3) && kept(4));

        cache.store(5, binaryOf(large));
        cache.step(now);
        now += ProgramCache::kSaveDelay;
        cache.step(now);
        cache.store(6, binaryOf({6}));
        cache.save();
        EXPECT_TRUE(kept(5) && kept(6)) << "a save over a write under way";

        cache.store(7, binaryOf(large));
        cache.step(now);
        now += ProgramCache::kSaveDelay;
        cache.step(now);
    }
    EXPECT_FALSE(kept(7));
    EXPECT_TRUE(kept(6)) << "the previous file stays";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << "no temporary left";
}

// A save that cannot make its folder says why, as the system gave it: here a
// plain file stands where the folder would be.
TEST(ProgramCache, ASaveThatCannotMakeItsFolderNamesTheCause)
{
    CacheFolder folder;
    writeFile(folder.path.string(), "a plain file");
    testing::internal::CaptureStderr();
    {
        ProgramCache cache("driver\n", (folder.path / "tarvik").string());
        cache.store(1, binaryOf({1}));
        cache.save();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ProgramCache: " + (folder.path / "tarvik").string() +
                       ": cannot be made a folder: Not a directory: the linked programs are not kept\n"),
              std::string::npos)
        << log;
}

// The temporary file is the save's own: a link planted at a name it might
// take is not followed, and the temporaries that a writer which died left
// are removed, while a live writer's are not.
TEST(ProgramCache, SavesThroughATemporaryOfItsOwnAndRemovesStaleOnes)
{
    CacheFolder folder;
    const std::string identity = "driver\n";
    const std::string path = ProgramCache(identity, folder.path.string()).path();
    fs::create_directories(folder.path);
    const fs::path victim = folder.path / "victim";
    writeFile(victim.string(), "not the cache's");
    const std::string planted = path + "." + std::to_string(getpid()) + ".tmp";
    fs::create_symlink(victim, planted);
    const fs::path stale = folder.path / "gl-programs-0123456789abcdef.a1b2c3.tmp";
    const fs::path staleLink = folder.path / "gl-programs-0123456789abcdef.12345.tmp";
    const fs::path live = folder.path / "gl-programs-0123456789abcdef.d4e5f6.tmp";
    writeFile(stale.string(), "left by a crash");
    fs::create_symlink(victim, staleLink);
    writeFile(live.string(), "being written");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(stale, old);
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 7200, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, staleLink.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    {
        ProgramCache cache(identity, folder.path.string());
        cache.store(1, binaryOf({1, 2}));
        cache.save();
    }
    EXPECT_EQ(std::string(fileBytes(victim).data(), fileBytes(victim).size()), "not the cache's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    ASSERT_NE(ProgramCache(identity, folder.path.string()).find(1), nullptr);
    EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(staleLink)));
    EXPECT_TRUE(fs::exists(live));
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {fs::path(path).filename().string(), fs::path(planted).filename().string(),
                                         live.filename().string(), "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

namespace {

// What each flush saw: the name of what was flushed and what the cache's
// path held at that moment.
struct Flush {
    std::string flushed;
    bool targetThere;
};
std::vector<Flush> gFlushes;
std::string gFlushTarget;

int recordFlush(int fd)
{
    char name[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name);
    gFlushes.push_back({length > 0 ? std::string(name, static_cast<std::size_t>(length)) : "?",
                        fs::exists(gFlushTarget)});
    return 0;
}

} // namespace

// The saved file is on the disk before it takes the cache's name, and the
// folder after, as the saves' writer does.
TEST(ProgramCache, FlushesTheFileBeforeItsRenameAndTheFolderAfter)
{
    CacheFolder folder;
    fs::create_directories(folder.path);
    const std::string folderName = fs::canonical(folder.path).string();
    ProgramCache cache("driver\n", folderName);
    gFlushTarget = cache.path();
    gFlushes.clear();
    ProgramCache::setSync(recordFlush);
    cache.store(1, binaryOf({1, 2}));
    cache.save();
    ProgramCache::setSync(nullptr);
    ASSERT_EQ(gFlushes.size(), 2u);
    EXPECT_EQ(gFlushes[0].flushed.rfind(cache.path() + ".", 0), 0u) << gFlushes[0].flushed;
    EXPECT_FALSE(gFlushes[0].targetThere) << "flushed before the rename";
    EXPECT_EQ(gFlushes[1].flushed, folderName);
    EXPECT_TRUE(gFlushes[1].targetThere);
    EXPECT_NE(ProgramCache("driver\n", folderName).find(1), nullptr);
}

// A program is linked from its binary without compiling anything once the
// cache has it, and compiled again when the driver refuses the binary.
TEST(ProgramCache, LinksFromTheBinaryAndCompilesWhenTheDriverRefusesIt)
{
    namespace opengl = platform::gpu::opengl;
    CacheFolder folder;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, skipMessages));
    std::unique_ptr<platform::gpu::System> system = platform::gpu::createOpenGLSystem(window);
    ASSERT_TRUE(system);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) {
        GTEST_SKIP() << "the driver keeps no program binaries";
    }
    const std::string vertexText = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    const std::string pixelText = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";
    int compiled = 0;
    auto stage = [&compiled](const std::string& text, GLenum type) {
        return opengl::StageSource{ProgramCache::key(text),
                                   [&compiled, &text, type] {
                                       ++compiled;
                                       GLuint shader = glCreateShader(type);
                                       const char* source = text.c_str();
                                       glShaderSource(shader, 1, &source, nullptr);
                                       glCompileShader(shader);
                                       return shader;
                                   },
                                   true};
    };
    const opengl::StageSource vertex = stage(vertexText, GL_VERTEX_SHADER);
    const opengl::StageSource pixel = stage(pixelText, GL_FRAGMENT_SHADER);
    const std::uint64_t key = ProgramCache::combine(vertex.key, pixel.key);
    auto linkStatus = [](GLuint program) {
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        return status;
    };

    ProgramCache cache("test driver\n", folder.path.string());
    GLuint program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    ASSERT_NE(program, 0u);
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 2);
    ASSERT_NE(cache.find(key), nullptr) << "the binary is kept";
    const std::vector<std::uint8_t> kept = cache.find(key)->bytes;
    glDeleteProgram(program);

    program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 2) << "nothing compiled";
    glDeleteProgram(program);

    cache.store(key, binaryOf(std::vector<std::uint8_t>(kept.size(), 0x5a)));
    program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 4) << "a refused binary is compiled again";
    ASSERT_NE(cache.find(key), nullptr);
    EXPECT_NE(cache.find(key)->bytes, std::vector<std::uint8_t>(kept.size(), 0x5a)) << "and replaced";
    glDeleteProgram(program);
    system.reset();
    window.destroy();
}
