#include "ArchiveWriter.h"
#include "FileIOTestSupport.h"
#include "FileWriter.h"
#include "ManagerImpl.h"
#include "SpecialFiles.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/OutFile.h"
#include "Tarvik/FileIO/RegularFile.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using FileIOTest::CapturedLog;
using FileIOTest::readFile;
using FileIOTest::TemporaryFolder;
using FileIOTest::writeFile;
using Tarvik::FileIO::Archive;
using Tarvik::FileIO::InFile;
using Tarvik::FileIO::ManagerImpl;
using Tarvik::FileIO::OutFile;

namespace {

// Polls as a caller of the engine does; a load that never ends fails the test
// instead of hanging it.
template <class Done> bool eventually(Done done)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A door the load thread waits at until the test opens it.
class Gate {
public:
    void close() { set(false); }
    void open() { set(true); }
    void pass()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mOpen; });
    }

private:
    void set(bool open)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = open;
        mChanged.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = true;
};

// The plain file system, counting what the load thread asks of it per path
// and holding it at each open while the gate is closed.
class CountingSource : public Archive {
public:
    std::FILE* open(int* entryIndex, const char* path) override
    {
        count(mOpens, path);
        gate.pass();
        return Archive::open(entryIndex, path);
    }

    bool read(char* buffer, std::int64_t size, int entryIndex, std::FILE* stream) override
    {
        count(mReads, mLastOpened);
        return Archive::read(buffer, size, entryIndex, stream);
    }

    int opens(const std::string& path) { return get(mOpens, path); }
    int reads(const std::string& path) { return get(mReads, path); }

    Gate gate;

private:
    void count(std::map<std::string, int>& counts, const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++counts[path];
        mLastOpened = path;
    }
    int get(std::map<std::string, int>& counts, const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return counts[path];
    }

    std::mutex mMutex;
    std::map<std::string, int> mOpens;
    std::map<std::string, int> mReads;
    std::string mLastOpened;
};

// The worker pool, the log stream and a folder; the file manager comes with
// each test, over the sources it needs.
class LoadThread : public testing::Test {
protected:
    LoadThread() { Tarvik::Threading::Manager::create(0); }
    ~LoadThread() override
    {
        if (Tarvik::FileIO::gManagerImpl) {
            Tarvik::FileIO::Manager::destroy();
        }
        Tarvik::Threading::Manager::destroy();
    }

    CountingSource* createWithCountingSource()
    {
        auto source = std::make_unique<CountingSource>();
        CountingSource* counting = source.get();
        ManagerImpl::Sources sources;
        sources.push_back(std::move(source));
        ManagerImpl::create(std::move(sources));
        return counting;
    }

    std::string path(const std::string& name) const { return mFolder / name; }

    static int loadedBytes()
    {
        ManagerImpl* m = Tarvik::FileIO::gManagerImpl;
        m->mMutex.lock();
        int bytes = m->mLoadedBytes;
        m->mMutex.unlock();
        return bytes;
    }

    TemporaryFolder mFolder;
    CapturedLog mLog;
};

TEST_F(LoadThread, AllRequestsForAPathShareOneRead)
{
    writeFile(path("unit.txt"), "0123456789");
    CountingSource* source = createWithCountingSource();
    source->gate.close();
    InFile a = InFile::create(path("unit.txt").c_str());
    InFile b = InFile::create(path("unit.txt").c_str());
    InFile c = b;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == c);
    EXPECT_FALSE(a.isFinished());
    source->gate.open();
    ASSERT_TRUE(eventually([&] { return a.isFinished(); }));
    EXPECT_TRUE(b.isFinished());
    EXPECT_FALSE(a.isError());
    ASSERT_EQ(a.size(), 10);
    EXPECT_EQ(std::string(a.data(), 10), "0123456789");
    EXPECT_EQ(a.data()[10], '\0');
    EXPECT_EQ(source->opens(path("unit.txt")), 1);
    EXPECT_EQ(source->reads(path("unit.txt")), 1);
}

TEST_F(LoadThread, ARequestWakesTheIdleThreadAtOnce)
{
    writeFile(path("woken.txt"), "woken");
    createWithCountingSource();
    ManagerImpl* m = Tarvik::FileIO::gManagerImpl;
    m->mMutex.lock();
    m->mIdleMilliseconds = 3600 * 1000;
    m->mMutex.unlock();
    // Long enough for the thread to be inside its hour-long idle wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    InFile in = InFile::create(path("woken.txt").c_str());
    ASSERT_TRUE(eventually([&] { return in.isFinished(); }));
    EXPECT_EQ(std::string(in.data()), "woken");
    // The end wakes it too: destroying the manager does not wait out the hour.
}

TEST_F(LoadThread, PathsAreComparedAsBytes)
{
    writeFile(path("a/b.txt"), "b");
    CountingSource* source = createWithCountingSource();
    InFile slash = InFile::create(path("a/b.txt").c_str());
    InFile backslash = InFile::create(path("a\\b.txt").c_str());
    EXPECT_TRUE(slash != backslash);
    ASSERT_TRUE(eventually([&] { return slash.isFinished() && backslash.isFinished(); }));
    EXPECT_EQ(source->reads(path("a/b.txt")) + source->reads(path("a\\b.txt")), 2);
}

TEST_F(LoadThread, ReleasedRequestsAreNotRead)
{
    writeFile(path("held.txt"), "held");
    writeFile(path("queued.txt"), "queued");
    writeFile(path("opened.txt"), "opened");
    writeFile(path("last.txt"), "last");
    CountingSource* source = createWithCountingSource();
    source->gate.close();

    InFile held = InFile::create(path("held.txt").c_str());
    ASSERT_TRUE(eventually([&] { return source->opens(path("held.txt")) == 1; }));
    // Released while still queued: never even looked for, so a missing file
    // released in time cannot end the program.
    InFile queued = InFile::create(path("queued.txt").c_str());
    InFile missing = InFile::create(path("missing.txt").c_str());
    queued.release();
    missing.release();
    EXPECT_FALSE(queued);
    // Released while the load thread is opening it: opened, found gone, not read.
    held.release();
    source->gate.open();
    InFile last = InFile::create(path("last.txt").c_str());
    ASSERT_TRUE(eventually([&] { return last.isFinished(); }));

    EXPECT_EQ(source->reads(path("held.txt")), 0);
    EXPECT_EQ(source->opens(path("queued.txt")), 0);
    EXPECT_EQ(source->opens(path("missing.txt")), 0);
    EXPECT_EQ(source->reads(path("last.txt")), 1);
    EXPECT_EQ(loadedBytes(), 4);

    // Asked for again after its last release, a file loads again.
    InFile again = InFile::create(path("held.txt").c_str());
    ASSERT_TRUE(eventually([&] { return again.isFinished(); }));
    EXPECT_EQ(std::string(again.data()), "held");
    last.release();
    again.release();
    EXPECT_EQ(loadedBytes(), 0);
}

// A load is pending from its request until it finishes, loaded or failed,
// or its last holder lets it go; the one the thread is opening counts too.
TEST_F(LoadThread, CountsTheLoadsPendingUntilEachHasFinished)
{
    EXPECT_EQ(Tarvik::FileIO::Manager::pendingLoads(), 0) << "without a manager";
    writeFile(path("opened.txt"), "opened");
    writeFile(path("queued.txt"), "queued");
    writeFile(path("dropped.txt"), "dropped");
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    CountingSource* source = createWithCountingSource();
    source->gate.close();

    InFile opened = InFile::create(path("opened.txt").c_str());
    ASSERT_TRUE(eventually([&] { return source->opens(path("opened.txt")) == 1; }));
    InFile shared = InFile::create(path("opened.txt").c_str());
    InFile queued = InFile::create(path("queued.txt").c_str());
    InFile missing = InFile::create(path("missing.txt").c_str());
    InFile dropped = InFile::create(path("dropped.txt").c_str());
    EXPECT_EQ(Tarvik::FileIO::Manager::pendingLoads(), 4);
    dropped.release();
    EXPECT_EQ(Tarvik::FileIO::Manager::pendingLoads(), 3);

    source->gate.open();
    EXPECT_TRUE(eventually([] { return Tarvik::FileIO::Manager::pendingLoads() == 0; }))
        << Tarvik::FileIO::Manager::pendingLoads() << " still pending";
    EXPECT_TRUE(opened.isFinished() && queued.isFinished() && missing.isFinished());
    EXPECT_TRUE(missing.isError());
    opened.release();
    shared.release();
    queued.release();
    missing.release();
    EXPECT_EQ(Tarvik::FileIO::Manager::pendingLoads(), 0);
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
}

// The table of an archive is outside input: an entry may claim any size up
// to 4 GB. An LZ stream unpacks to at most nine times its own bytes, so a
// larger claim is refused before a buffer is allocated for it; one within
// the bound is read, and fails its unpacking.
TEST_F(LoadThread, EntriesClaimingMoreThanTheirBytesUnpackToAreRefusedUnallocated)
{
    class AllocationCounter : public Archive {
    public:
        using Archive::Archive;
        char* allocate(std::int64_t storedSize, int entryIndex) override
        {
            ++allocations;
            return Archive::allocate(storedSize, entryIndex);
        }
        std::atomic<int> allocations{0};
    };
    const std::string damaged = "FileIO : archive entry is damaged! its size is more than its stored bytes can unpack "
                                "to. ( a )\n";
    const std::string unreadable = "Decompression Failed!\nFileIO : read error! can't read entire file! ( a )\n";
    const std::string tooLarge = "FileIO : larger than its reader takes, not read ( a in " + path("claims.dat") +
                                 " )\nFileIO : can't open file! ( a )\n";
    const struct {
        std::uint32_t claim;
        int allocations;
        std::string log;
    } cases[] = {
        {36, 1, unreadable},
        {37, 0, damaged},
        {0x7fffffff, 0, tooLarge},
        {0x80000000, 0, tooLarge},
    };
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    std::string expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claim);
        // Four stored bytes: a literal, then a match of 18 bytes, 19 in all.
        const std::string stream("\x00q\x8f\x00", 4);
        writeFile(path("claims.dat"), FileIOTest::archiveOf(stream, {{0, 4, c.claim, 4, 1, "a"}}));
        auto source = std::make_unique<AllocationCounter>(path("claims.dat").c_str());
        AllocationCounter* counter = source.get();
        ManagerImpl::Sources sources;
        sources.push_back(std::move(source));
        ManagerImpl::create(std::move(sources));
        InFile in = InFile::create("a");
        ASSERT_TRUE(eventually([&] { return in.isFinished(); }));
        EXPECT_TRUE(in.isError());
        in.release();
        EXPECT_EQ(counter->allocations.load(), c.allocations);
        Tarvik::FileIO::Manager::destroy();
        expected += c.log;
    }
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    EXPECT_EQ(mLog.text(), expected);
}

TEST_F(LoadThread, ReadsLittleEndianValues)
{
    writeFile(path("values.bin"), std::string("\x01\x02\x03\x04\xff\xff\x00\x80\x10\x20", 10));
    createWithCountingSource();
    InFile file = InFile::create(path("values.bin").c_str());
    ASSERT_TRUE(eventually([&] { return file.isFinished(); }));
    EXPECT_EQ(file.getInt(0), 67305985);
    EXPECT_EQ(file.getShort(4), -1);
    EXPECT_EQ(file.getUnsignedShort(4), 65535);
    EXPECT_EQ(file.getShort(6), -32768);
    EXPECT_EQ(file.getInt(4), static_cast<int>(0x8000ffffu));
}

// The three load modes over a plain folder and two archives, from inside the
// folder as the game runs.
class LoadModes : public LoadThread {
protected:
    LoadModes()
    {
        mSaved = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.path());
        writeFile("src/both.txt", "plain");
        writeFile("src/plain.txt", "plain only");
        writeFile("first.dat", TarvikPack::buildArchive(
                                   {{"src\\both.txt", "first archive"}, {"src\\archived.txt", "first archive"}}));
        writeFile("second.dat", TarvikPack::buildArchive(
                                    {{"src\\archived.txt", "second archive"}, {"src\\second.txt", "second only"}}));
    }
    ~LoadModes() override { std::filesystem::current_path(mSaved); }

    std::string load(int mode, const char* file)
    {
        const char* archives[] = {"first.dat", "second.dat"};
        Tarvik::FileIO::Manager::create(archives, 2, mode);
        InFile in = InFile::create(file);
        EXPECT_TRUE(eventually([&] { return in.isFinished(); }));
        std::string text = in.isFinished() ? std::string(in.data(), static_cast<std::size_t>(in.size())) : "";
        in.release();
        Tarvik::FileIO::Manager::destroy();
        return text;
    }

    std::filesystem::path mSaved;
};

TEST_F(LoadModes, SearchTheSourcesInModeOrder)
{
    EXPECT_EQ(load(0, "src/both.txt"), "first archive");
    EXPECT_EQ(load(1, "src/both.txt"), "plain");
    EXPECT_EQ(load(2, "src/both.txt"), "first archive");
    EXPECT_EQ(load(0, "src/plain.txt"), "plain only");
    EXPECT_EQ(load(1, "src/archived.txt"), "first archive");
    EXPECT_EQ(load(1, "src/second.txt"), "second only");
}

// A plain path that holds no file to read is passed over as if missing, so
// the archive's entry is served: a pipe is not waited on, a device is not
// read without end, a sparse file beyond the file layer's size is not taken.
TEST_F(LoadModes, PassOverPlainPathsThatHoldNoFileToRead)
{
    const std::string reasons[] = {"", "a folder, not a file", "not a regular file", "not a regular file",
                                   "larger than its reader takes"};
    std::string expected;
    int row = 0;
    for (const SpecialFiles::Row& special : SpecialFiles::kRows) {
        SCOPED_TRACE(special.name);
        SpecialFiles::plant("src/both.txt", special.kind, Tarvik::FileIO::kLargestFile + 1);
        std::string text;
        ASSERT_TRUE(SpecialFiles::endsInTime("src/both.txt", [&] { text = load(1, "src/both.txt"); }));
        EXPECT_EQ(text, "first archive");
        const std::string& reason = reasons[row++];
        if (!reason.empty()) {
            expected += "FileIO : " + reason + ", not read ( src/both.txt )\n";
        }
    }
    EXPECT_EQ(mLog.text(), expected);
}

// Each kind of file is taken up to the largest its reader takes, a plain
// file as an archive's entry; one byte more counts as missing before a byte
// of it is read, and the next source is asked.
TEST_F(LoadModes, EachKindOfFileIsTakenUpToItsOwnSize)
{
    constexpr std::int64_t kMiB = 1 << 20;
    const struct {
        const char* path;
        std::int64_t largest;
    } kinds[] = {
        {"src/data/tool.txt", 16 * kMiB}, {"src/data/map/town.fmf", 16 * kMiB}, {"src/picture/title.tga", 64 * kMiB},
        {"src/picture/sky.DDS", 64 * kMiB}, {"se/hit.wav", 16 * kMiB},          {"bgm/title.ogg", 64 * kMiB},
        {"src/other.bin", 16 * kMiB},
    };
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    std::string expected;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.path);
        std::filesystem::create_directories(std::filesystem::path(kind.path).parent_path());
        const char* archives[] = {"entries.dat"};
        std::string entry = kind.path;
        std::replace(entry.begin(), entry.end(), '/', '\\');
        // A stream of one literal, claimed to unpack to the size.
        for (const std::int64_t size : {kind.largest, kind.largest + 1}) {
            SpecialFiles::plant(kind.path, SpecialFiles::Kind::Oversized, size);
            const std::uint32_t claim = static_cast<std::uint32_t>(size);
            writeFile("entries.dat", FileIOTest::archiveOf(std::string("\x00q", 2),
                                                           {{0, 2, claim, 2, static_cast<std::uint32_t>(entry.size()),
                                                             entry}}));
            const bool fits = size == kind.largest;
            Tarvik::FileIO::Manager::create(nullptr, 0, 1);
            EXPECT_EQ(Tarvik::FileIO::Manager::exists(kind.path), fits) << size;
            Tarvik::FileIO::Manager::destroy();
            Tarvik::FileIO::Manager::create(archives, 1, 2);
            EXPECT_EQ(Tarvik::FileIO::Manager::exists(kind.path), fits) << "the entry of " << size;
            Tarvik::FileIO::Manager::destroy();
        }
        Tarvik::FileIO::Manager::create(archives, 1, 1);
        InFile in = InFile::createOptional(kind.path);
        ASSERT_TRUE(eventually([&] { return in.isFinished(); }));
        EXPECT_TRUE(in.isError());
        in.release();
        Tarvik::FileIO::Manager::destroy();
        expected += std::string("FileIO : larger than its reader takes, not read ( ") + kind.path +
                    " )\nFileIO : larger than its reader takes, not read ( " + kind.path +
                    " in entries.dat )\nFileIO : can't open file! ( " + kind.path + " )\n";
        std::filesystem::remove(kind.path);
    }
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    EXPECT_EQ(mLog.text(), expected);
}

TEST_F(LoadModes, AFileNoSourceHasEndsTheProgram)
{
    mLog.text(); // a death test reads standard error itself
    EXPECT_EXIT(load(2, "src/plain.txt"), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                "FileIO : can't open file! \\( src/plain.txt \\)\n.*\"FileIO : can't open file! \\( src/plain.txt \\) "
                "looked for in first.dat, second.dat\"");
}

TEST_F(LoadModes, WithFatalFailuresOffAMissingFileFinishesWithAnError)
{
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    const char* archives[] = {"first.dat"};
    Tarvik::FileIO::Manager::create(archives, 1, 2);
    InFile in = InFile::create("src/plain.txt");
    ASSERT_TRUE(eventually([&] { return in.isFinished(); }));
    EXPECT_TRUE(in.isError());
    in.release();
    Tarvik::FileIO::Manager::destroy();
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    EXPECT_EQ(mLog.text(), "FileIO : can't open file! ( src/plain.txt )\n");
}

// A file the game can do without fails alone, whatever the fatal switch says;
// shared with a caller that cannot, its failure still ends the program.
TEST_F(LoadModes, AFailedLoadOfAFileTheGameCanDoWithoutFinishesWithAnError)
{
    const char* archives[] = {"first.dat"};
    Tarvik::FileIO::Manager::create(archives, 1, 2);
    InFile optional = InFile::createOptional("src/plain.txt");
    ASSERT_TRUE(eventually([&] { return optional.isFinished(); }));
    EXPECT_TRUE(optional.isError());
    optional.release();
    Tarvik::FileIO::Manager::destroy();
    EXPECT_EQ(mLog.text(), "FileIO : can't open file! ( src/plain.txt )\n");

    EXPECT_EXIT(
        {
            Tarvik::FileIO::Manager::create(archives, 1, 2);
            InFile needed = InFile::create("src/plain.txt");
            InFile shared = InFile::createOptional("src/plain.txt");
            eventually([&] { return shared.isFinished(); });
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode),
        "\"FileIO : can't open file! \\( src/plain.txt \\) looked for in first.dat\"");
}

TEST_F(LoadThread, DestroyingTheManagerWithFilesHeldFails)
{
    writeFile(path("held.txt"), "held");
    CountingSource* source = createWithCountingSource();
    source->gate.close();
    InFile in = InFile::create(path("held.txt").c_str());
    mLog.text(); // a death test reads standard error itself
    EXPECT_DEATH(Tarvik::FileIO::Manager::destroy(), "you must destroy all files!");
    in.release();
    source->gate.open();
}

// ---------------------------------------------------------------- writes

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string bigData(int size)
{
    std::string data(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        data[static_cast<std::size_t>(i)] = static_cast<char>(i * 7 + i / 1000);
    }
    return data;
}

// Counts the chunks of each write and can hold the load thread after the
// first chunk of the next write until the test lets it go.
class ChunkProbe : public Tarvik::FileIO::WriteProbe {
public:
    void chunkWritten(int writeId, int chunkIndex) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mChunks[writeId];
        if (chunkIndex == 0 && mHold) {
            mHeld = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return !mHold; });
        }
    }
    void writeEnded(int writeId) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEnded.push_back(writeId);
        mChanged.notify_all();
    }

    void holdNextWrite()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHold = true;
        mHeld = false;
    }
    bool waitHeld()
    {
        return waitFor([this] { return mHeld; });
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHold = false;
        mChanged.notify_all();
    }
    bool waitEnded(int writeId)
    {
        return waitFor([&] { return std::find(mEnded.begin(), mEnded.end(), writeId) != mEnded.end(); });
    }
    int chunks(int writeId)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mChunks[writeId];
    }

private:
    template <class Done> bool waitFor(Done done)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), done);
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::map<int, int> mChunks;
    std::vector<int> mEnded;
    bool mHold = false;
    bool mHeld = false;
};

class Writes : public LoadThread {
protected:
    Writes()
    {
        createWithCountingSource();
        ManagerImpl* m = Tarvik::FileIO::gManagerImpl;
        m->mMutex.lock();
        m->mWriteProbe = &mProbe;
        m->mMutex.unlock();
    }
    // The load thread ends before the probe it calls goes.
    ~Writes() override
    {
        ManagerImpl* m = Tarvik::FileIO::gManagerImpl;
        EXPECT_TRUE(eventually([m] {
            m->mMutex.lock();
            bool empty = m->mWriteQueue.empty();
            m->mMutex.unlock();
            return empty;
        }));
        Tarvik::FileIO::Manager::destroy();
    }

    // Writes and waits; the handle is released before the result is returned.
    bool writeAndWait(const std::string& target, const std::string& data)
    {
        OutFile out = OutFile::create(target.c_str(), data.data(), static_cast<int>(data.size()));
        EXPECT_TRUE(eventually([&] { return out.isFinished(); }));
        return out.isFinished() && !out.isError();
    }

    ChunkProbe mProbe;
};

TEST_F(Writes, ReplaceTheFileWholeInChunks)
{
    writeFile(path("save.sav"), "old");
    std::string data = bigData(2 * 1048576 + 1);
    EXPECT_TRUE(writeAndWait(path("save.sav"), data));
    EXPECT_EQ(readFile(path("save.sav")), data);
    EXPECT_EQ(mProbe.chunks(0), 3);
    EXPECT_TRUE(writeAndWait(path("save.sav"), ""));
    EXPECT_EQ(readFile(path("save.sav")), "");
    EXPECT_EQ(filesIn(mFolder.path()), std::vector<std::string>{"save.sav"});
    EXPECT_EQ(mLog.text(), "");
}

TEST_F(Writes, AWaitReturnsOnceTheWriteHasEnded)
{
    mProbe.holdNextWrite();
    OutFile out = OutFile::create(path("0.sav").c_str(), "save", 4);
    ASSERT_TRUE(mProbe.waitHeld());
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        out.wait();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned) << "the write is still being held";
    mProbe.letGo();
    waiter.join();
    EXPECT_TRUE(out.isFinished());
    EXPECT_FALSE(out.isError());
    EXPECT_EQ(readFile(path("0.sav")), "save");
    out.wait(); // once ended, a wait returns at once

    // A write that fails ends too.
    OutFile failed = OutFile::create(path("savedata/0.sav").c_str(), "save", 4);
    failed.wait();
    EXPECT_TRUE(failed.isError());
}

// What the writer flushed, in order: the file or folder each flush named,
// and what the target held at that moment.
struct Flush {
    std::string flushed;
    std::string target;
};
std::mutex gFlushMutex;
std::vector<Flush> gFlushes;
std::string gFlushTarget;
bool gFailFolderFlush = false;

int recordFlush(int fd)
{
    char name[4096];
    ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof(name) - 1);
    struct stat status;
    fstat(fd, &status);
    std::lock_guard<std::mutex> lock(gFlushMutex);
    gFlushes.push_back({length > 0 ? std::string(name, static_cast<std::size_t>(length)) : "?",
                        std::filesystem::exists(gFlushTarget) ? readFile(gFlushTarget) : "(none)"});
    if (S_ISDIR(status.st_mode) && gFailFolderFlush) {
        errno = EIO;
        return -1;
    }
    return 0;
}

TEST_F(Writes, FlushTheFileThenItsFolderOnceRenamed)
{
    const std::string folder = std::filesystem::canonical(mFolder.path()).string();
    gFlushTarget = folder + "/config.ini";
    writeFile(gFlushTarget, "previous");
    Tarvik::FileIO::FileWriter::setSync(recordFlush);
    EXPECT_TRUE(writeAndWait(path("config.ini"), "new"));
    gFailFolderFlush = true;
    bool failedFlush = writeAndWait(path("config.ini"), "newer");
    gFailFolderFlush = false;
    Tarvik::FileIO::FileWriter::setSync(nullptr);

    std::lock_guard<std::mutex> lock(gFlushMutex);
    ASSERT_EQ(gFlushes.size(), 4u);
    EXPECT_EQ(gFlushes[0].flushed.rfind(gFlushTarget + ".tmp-", 0), 0u) << gFlushes[0].flushed;
    EXPECT_EQ(gFlushes[0].target, "previous") << "the file is flushed before it replaces the target";
    EXPECT_EQ(gFlushes[1].flushed, folder);
    EXPECT_EQ(gFlushes[1].target, "new") << "the folder is flushed after the rename";
    // A folder that cannot be flushed is a failed write, though the file
    // already stands under its name.
    EXPECT_FALSE(failedFlush);
    EXPECT_EQ(gFlushes[3].flushed, folder);
    EXPECT_EQ(readFile(gFlushTarget), "newer");
    EXPECT_EQ(mLog.text(), "FileIO : write error! can't write entire file! ( " + path("config.ini") + " )\n");
    gFlushes.clear();
}

TEST_F(Writes, ClearWhatInterruptedWritesOfTheSameFileLeftBehind)
{
    // Temporary files of earlier writes that a crash cut short; files of any
    // other shape or of another target stay.
    for (const char* name : {"save.sav.tmp-a1B2c3", "save.sav.tmp-ZZZZZZ"}) {
        writeFile(path(name), "partial");
    }
    const std::vector<std::string> kept = {"other.sav.tmp-a1B2c3", "save.sav.backup", "save.sav.tmp-a1B2c",
                                           "save.sav.tmp-a1B2c3d", "save.sav.tmp-a1_2c3"};
    for (const std::string& name : kept) {
        writeFile(path(name), "keep");
    }
    std::filesystem::create_directory(path("save.sav.tmp-folder"));
    EXPECT_TRUE(writeAndWait(path("save.sav"), "whole"));
    EXPECT_EQ(readFile(path("save.sav")), "whole");

    std::vector<std::string> expected = kept;
    expected.push_back("save.sav");
    expected.push_back("save.sav.tmp-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(mFolder.path()), expected);
}

TEST_F(Writes, WithoutAHandleAreWrittenUnseen)
{
    Tarvik::FileIO::Manager::write(path("ss00000.bmp").c_str(), "BM..", 4);
    EXPECT_TRUE(eventually([&] { return readFile(path("ss00000.bmp")) == "BM.."; }));
}

// A screenshot taken in the last frame is still queued when the game ends:
// the manager writes it on its way out rather than losing it.
TEST_F(LoadThread, WritesWithoutAHandleStillQueuedAreWrittenAtTheEnd)
{
    createWithCountingSource();
    ChunkProbe probe;
    ManagerImpl* m = Tarvik::FileIO::gManagerImpl;
    m->mMutex.lock();
    m->mWriteProbe = &probe;
    m->mMutex.unlock();
    probe.holdNextWrite();
    Tarvik::FileIO::Manager::write(path("ss00000.bmp").c_str(), "first", 5);
    ASSERT_TRUE(probe.waitHeld());
    Tarvik::FileIO::Manager::write(path("ss00001.bmp").c_str(), "second", 6);
    // The load thread is let go only once the end is under way, so the
    // second write is still queued then.
    std::thread release([&] {
        eventually([m] { return m->mEndEvent.isSet(); });
        probe.letGo();
    });
    Tarvik::FileIO::Manager::destroy();
    release.join();
    EXPECT_EQ(readFile(path("ss00000.bmp")), "first");
    EXPECT_EQ(readFile(path("ss00001.bmp")), "second");
}

TEST_F(Writes, ThatCannotOpenAreReportedAndTheGameGoesOn)
{
    std::string target = path("savedata/0.sav");
    EXPECT_FALSE(writeAndWait(target, "data"));
    EXPECT_EQ(mLog.text(), "FileIO : can't open file! ( " + target + " )\n");
}

TEST_F(Writes, ThatFailMidwayLeaveThePreviousFileWhole)
{
    writeFile(path("config.ini"), "previous");
    // The file-size limit makes the disk refuse the bytes after 512 KiB.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    limited.rlim_cur = 512 * 1024;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool ok = writeAndWait(path("config.ini"), bigData(3 * 1048576));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path("config.ini")), "previous");
    EXPECT_EQ(filesIn(mFolder.path()), std::vector<std::string>{"config.ini"});
    EXPECT_EQ(mLog.text(), "FileIO : write error! can't write entire file! ( " + path("config.ini") + " )\n");
}

TEST_F(Writes, ReleasedDuringTheFirstChunkStopAfterIt)
{
    writeFile(path("record.bmp"), "previous");
    std::string data = bigData(3 * 1048576);
    mProbe.holdNextWrite();
    OutFile out = OutFile::create(path("record.bmp").c_str(), data.data(), static_cast<int>(data.size()));
    ASSERT_TRUE(mProbe.waitHeld());
    out.release();
    mProbe.letGo();
    ASSERT_TRUE(mProbe.waitEnded(0));
    EXPECT_EQ(mProbe.chunks(0), 1);
    // Cancelled before it was whole: the previous file stays.
    EXPECT_EQ(readFile(path("record.bmp")), "previous");
    EXPECT_EQ(filesIn(mFolder.path()), std::vector<std::string>{"record.bmp"});
}

TEST_F(Writes, ReleasedWhileQueuedStopDestroyingTheManager)
{
    mProbe.holdNextWrite();
    OutFile first = OutFile::create(path("a").c_str(), "a", 1);
    ASSERT_TRUE(mProbe.waitHeld());
    OutFile second = OutFile::create(path("b").c_str(), "b", 1);
    second.release();
    mLog.text(); // a death test reads standard error itself
    EXPECT_DEATH(
        {
            first.release();
            Tarvik::FileIO::Manager::destroy();
        },
        "you must wait all write request!");
    mProbe.letGo();
    EXPECT_TRUE(eventually([&] { return first.isFinished(); }));
}

} // namespace
