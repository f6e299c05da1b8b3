#pragma once

#include "Archive.h"
#include "Wakeup.h"
#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/Threading/Event.h"
#include "Tarvik/Threading/Mutex.h"
#include "Tarvik/Threading/Thread.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvik {

// The threading module instantiates its handles; the file handles' sources see
// the handle template's definitions and must not instantiate these again.
extern template class Handle<Threading::MutexImpl>;
extern template class Handle<Threading::EventImpl>;

namespace FileIO {

class InFileImpl : public ReferenceType {
public:
    explicit InFileImpl(const std::string& path) : mPath(path) {}
    ~InFileImpl() { delete[] mData; }

    char* mData = nullptr;
    int mSize = 0;
    bool mError = false;
    // Every caller asked for it as a file the game can do without: a failed
    // load is not fatal. Under the manager mutex.
    bool mOptional = true;
    // Set last, after data, size and error, so a caller that sees it may read
    // them without the manager mutex.
    std::atomic<bool> mFinished{false};
    // Its key in mInFiles.
    std::string mPath;
};

class OutFileImpl : public ReferenceType {
public:
    explicit OutFileImpl(int writeId) : mWriteId(writeId), mDone(Threading::Event::create(false)) {}

    int mWriteId;
    bool mError = false;
    std::atomic<bool> mFinished{false};
    // Set with finished, under the manager mutex, for a caller that waits.
    // The handle's last release takes that mutex before it deletes the file,
    // so the load thread is done with the event by then.
    Threading::Event mDone;
};

// Lets a test hold the load thread inside a write: told after each chunk and
// when a request has been dealt with. Called on the load thread.
class WriteProbe {
public:
    virtual void chunkWritten(int writeId, int chunkIndex) = 0;
    virtual void writeEnded(int writeId) = 0;

protected:
    ~WriteProbe() = default;
};

class ManagerImpl {
public:
    using Sources = std::vector<std::unique_ptr<Archive>>;

    static constexpr int kWarningLimit = 0x7fffffff;
    static constexpr int kErrorLimit = 0x7fffffff;
    static constexpr int kChunkSize = 1048576;
    // The longest an idle load thread waits before it looks again.
    static constexpr int kIdleMilliseconds = 10;

    struct WriteRequest {
        std::string path;
        std::unique_ptr<char[]> data;
        int size;
        int writeId;
        bool withoutHandle;
    };

    class LoadThread : public Threading::Thread {
    public:
        explicit LoadThread(ManagerImpl* manager) : mManager(manager) {}
        ~LoadThread() = default;
        void operator()() override;

    private:
        ManagerImpl* mManager;
    };

    // Builds gManagerImpl over the given sources and starts the load thread;
    // Manager::create makes the sources from the archive names and load mode.
    static void create(Sources sources);
    static void destroy();

    ManagerImpl(const ManagerImpl&) = delete;
    ManagerImpl& operator=(const ManagerImpl&) = delete;

    void queueWrite(const char* path, const void* data, int size, int writeId, bool withoutHandle);

    Threading::Mutex mMutex;
    LoadThread mLoadThread;
    Threading::Event mEndEvent;
    // Told of every request queued, and of the end.
    Wakeup mWakeup;
    // kIdleMilliseconds; a test makes it long to see that a request wakes
    // the thread by itself.
    int mIdleMilliseconds = kIdleMilliseconds;
    int mNextWriteId = 0;
    std::map<std::string, InFileImpl*> mInFiles;
    std::map<int, OutFileImpl*> mOutFiles;
    std::deque<std::string> mReadQueue;
    std::deque<std::unique_ptr<WriteRequest>> mWriteQueue;
    int mLoadedBytes = 0;
    // The entries of mInFiles not yet finished.
    int mPendingLoads = 0;
    Sources mSources;
    // Set by a test before it queues the writes it watches.
    WriteProbe* mWriteProbe = nullptr;

private:
    explicit ManagerImpl(Sources sources);
    ~ManagerImpl();

    void step();
    void serveRead();
    void serveWrite();
    // Ends the program, or, with fatal load failures off, finishes the file
    // with its error set. The message is logged with the path first.
    void failLoad(const std::string& path, const char* message);
    // The file still wanted and not yet loaded; called under the mutex.
    InFileImpl* wanted(const std::string& path);
};

extern ManagerImpl* gManagerImpl;

} // namespace FileIO
} // namespace Tarvik
