#include "Tarvik/FileIO/Manager.h"

#include "FileWriter.h"
#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace Tarvik {
namespace FileIO {

ManagerImpl* gManagerImpl = nullptr;

namespace {

std::atomic<bool> gLoadFailureFatal{true};

// Assembled first and written as one text, so the line stays whole.
void logLine(const char* message, const std::string& path)
{
    std::string line = std::string(message) + " ( " + path + " )";
    gDebugStream << line << endl;
}

// The check that ends the program shows the message itself as the expression:
// a fault of the program's own, or a file it cannot do without.
[[noreturn]] void failWith(const char* message, Failure failure = Failure::Check)
{
    std::string expression = std::string("\"") + message + "\"";
    if (failure == Failure::Data) {
        dataRefused(__FILE__, __LINE__, expression.c_str());
    }
    assertionFailed(__FILE__, __LINE__, expression.c_str());
}

// Where the sources looked for a path, for the message that ends the
// program: a player who started the game outside its folder reads there
// which file is missing and which folder was searched. The folder is the
// file system's UTF-8 name; the message is CP932 like every engine text.
std::string whereLookedFor(const ManagerImpl::Sources& sources, const std::string& path)
{
    std::string where = " ( " + path + " ) looked for in";
    const char* separator = " ";
    for (const std::unique_ptr<Archive>& source : sources) {
        where += separator;
        separator = ", ";
        if (source->isPlain()) {
            std::error_code error;
            const std::filesystem::path folder = std::filesystem::current_path(error);
            where += "the folder " + (error ? std::string(".") : utf8ToCp932(folder.string()));
        } else {
            where += source->name();
        }
    }
    return where;
}

} // namespace

// ---------------------------------------------------------------- Manager

void Manager::create(const char* const* archiveNames, int archiveNumber, int loadMode)
{
    ManagerImpl::Sources sources;
    if (loadMode == 1) {
        sources.push_back(std::make_unique<Archive>());
    }
    for (int i = 0; i < archiveNumber; ++i) {
        sources.push_back(std::make_unique<Archive>(archiveNames[i]));
    }
    if (loadMode == 0) {
        sources.push_back(std::make_unique<Archive>());
    }
    ManagerImpl::create(std::move(sources));
}

void Manager::destroy()
{
    ManagerImpl::destroy();
}

bool Manager::isCreated()
{
    return gManagerImpl != nullptr;
}

void Manager::write(const char* path, const void* data, int size)
{
    ASSERT(gManagerImpl && "FileIO::Manager : not created.");
    gManagerImpl->mMutex.lock();
    gManagerImpl->queueWrite(path, data, size, -1, true);
    gManagerImpl->mMutex.unlock();
    gManagerImpl->mWakeup.notify();
}

bool Manager::exists(const char* path)
{
    if (!gManagerImpl || !path) {
        return false;
    }
    // The sources and their tables do not change once the manager is made,
    // so they are read here beside the load thread without the mutex.
    for (const std::unique_ptr<Archive>& source : gManagerImpl->mSources) {
        if (source->has(path)) {
            return true;
        }
    }
    return false;
}

int Manager::pendingLoads()
{
    ManagerImpl* m = gManagerImpl;
    if (!m) {
        return 0;
    }
    m->mMutex.lock();
    const int pending = m->mPendingLoads;
    m->mMutex.unlock();
    return pending;
}

void Manager::setLoadFailureFatal(bool fatal)
{
    gLoadFailureFatal.store(fatal);
}

// ---------------------------------------------------------------- ManagerImpl

void ManagerImpl::create(Sources sources)
{
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(std::move(sources));
    gManagerImpl->mLoadThread.start();
}

void ManagerImpl::destroy()
{
    ManagerImpl* m = gManagerImpl;
    ASSERT(m && "FileIO::Manager : not created.");
    ASSERT(m->mInFiles.size() == 0 && "FileIO::Manager : you must destroy all files!");
    ASSERT(m->mOutFiles.size() == 0 && "FileIO::Manager : writing files exist. IT MUST BE A BUG.");
    m->mMutex.lock();
    for (const std::unique_ptr<WriteRequest>& request : m->mWriteQueue) {
        if (!request->withoutHandle) {
            failWith("FileIO::Manager : you must wait all write request!");
        }
    }
    m->mMutex.unlock();

    m->mEndEvent.set();
    m->mWakeup.notify();
    m->mLoadThread.wait();
    // A write nobody waits on (a screenshot taken in the last frames, say)
    // is still written: dropped here, the file the player asked for would
    // be lost whenever the program ends before the load thread reached it.
    while (!m->mWriteQueue.empty()) {
        m->serveWrite();
    }
    delete m;
    gManagerImpl = nullptr;
}

ManagerImpl::ManagerImpl(Sources sources)
    : mMutex(Threading::Mutex::create()), mLoadThread(this), mEndEvent(Threading::Event::create(false)),
      mSources(std::move(sources))
{
}

ManagerImpl::~ManagerImpl() = default;

void ManagerImpl::queueWrite(const char* path, const void* data, int size, int writeId, bool withoutHandle)
{
    ASSERT(size >= 0);
    auto request = std::make_unique<WriteRequest>();
    request->path = path;
    request->data.reset(new char[static_cast<std::size_t>(size) + 1]);
    if (size > 0) {
        std::memcpy(request->data.get(), data, static_cast<std::size_t>(size));
    }
    request->size = size;
    request->writeId = writeId;
    request->withoutHandle = withoutHandle;
    mWriteQueue.push_back(std::move(request));
}

void ManagerImpl::LoadThread::operator()()
{
    while (!mManager->mEndEvent.isSet()) {
        mManager->step();
    }
}

// A busy load thread serves a read and a write in turn; an idle one waits
// until a request arrives, and at most 10 ms.
void ManagerImpl::step()
{
    mMutex.lock();
    bool busy = !mReadQueue.empty() || !mWriteQueue.empty();
    int idle = mIdleMilliseconds;
    mMutex.unlock();
    if (busy) {
        serveRead();
        serveWrite();
    } else {
        mWakeup.waitFor(idle);
    }
}

InFileImpl* ManagerImpl::wanted(const std::string& path)
{
    auto it = mInFiles.find(path);
    if (it == mInFiles.end() || it->second->mFinished.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    return it->second;
}

void ManagerImpl::failLoad(const std::string& path, const char* message)
{
    // Released by every caller meanwhile: nobody waits for the file, so its
    // failure is nobody's to report.
    mMutex.lock();
    InFileImpl* file = wanted(path);
    const bool optional = file && file->mOptional;
    mMutex.unlock();
    if (!file) {
        return;
    }
    logLine(message, path);
    if (gLoadFailureFatal.load() && !optional) {
        failWith((message + whereLookedFor(mSources, path)).c_str(), Failure::Data);
    }
    // The handle cannot go while the mutex is held, and only this thread
    // finishes files, so the file found above is still the one to mark.
    mMutex.lock();
    if ((file = wanted(path)) != nullptr) {
        file->mError = true;
        file->mFinished.store(true, std::memory_order_release);
        --mPendingLoads;
    }
    mMutex.unlock();
}

void ManagerImpl::serveRead()
{
    mMutex.lock();
    if (mReadQueue.empty()) {
        mMutex.unlock();
        return;
    }
    std::string path = std::move(mReadQueue.front());
    mReadQueue.pop_front();
    // A request released while it waited is dropped before any source is
    // asked, so a file nobody wants any more cannot end the program.
    bool stillWanted = wanted(path) != nullptr;
    int loadedBytes = mLoadedBytes;
    mMutex.unlock();
    if (!stillWanted) {
        return;
    }

    Archive* source = nullptr;
    std::FILE* stream = nullptr;
    int entryIndex = -1;
    for (const std::unique_ptr<Archive>& candidate : mSources) {
        stream = candidate->open(&entryIndex, path.c_str());
        if (stream) {
            source = candidate.get();
            break;
        }
    }
    if (!stream) {
        failLoad(path, "FileIO : can't open file!");
        return;
    }

    std::int64_t storedSize = 0;
    std::int64_t unpackedSize = 0;
    source->sizes(&storedSize, &unpackedSize, entryIndex, stream);
    const char* failure = Archive::sizeFailure(storedSize, unpackedSize);
    if (!failure && loadedBytes + unpackedSize > kErrorLimit) {
        failure = "FileIO : EXCEED ERROR LIMIT! this file is not loaded.";
    }
    if (failure) {
        source->close(stream);
        failLoad(path, failure);
        return;
    }
    if (loadedBytes + unpackedSize > kWarningLimit) {
        gDebugStream << "FileIO : EXCEED WARNING LIMIT! ( " << path << " )" << endl;
    }

    mMutex.lock();
    bool skip = wanted(path) == nullptr;
    mMutex.unlock();

    char* buffer = nullptr;
    if (!skip) {
        buffer = source->allocate(storedSize, entryIndex);
        if (source->read(buffer, storedSize, entryIndex, stream)) {
            delete[] buffer;
            source->close(stream);
            failLoad(path, "FileIO : read error! can't read entire file!");
            return;
        }
        buffer[unpackedSize] = '\0';
    }
    source->close(stream);

    mMutex.lock();
    InFileImpl* file = skip ? nullptr : wanted(path);
    if (file) {
        file->mData = buffer;
        file->mSize = static_cast<int>(unpackedSize);
        mLoadedBytes += file->mSize;
        file->mFinished.store(true, std::memory_order_release);
        --mPendingLoads;
    } else {
        delete[] buffer;
    }
    mMutex.unlock();
}

void ManagerImpl::serveWrite()
{
    mMutex.lock();
    if (mWriteQueue.empty()) {
        mMutex.unlock();
        return;
    }
    std::unique_ptr<WriteRequest> request = std::move(mWriteQueue.front());
    mWriteQueue.pop_front();
    WriteProbe* probe = mWriteProbe;
    mMutex.unlock();

    // A failed write is logged and reported through the handle; the player's
    // game goes on, and the previous file stays whole.
    const char* failure = nullptr;
    bool cancelled = false;
    FileWriter writer;
    if (!writer.open(request->path.c_str())) {
        failure = "FileIO : can't open file!";
    } else {
        int done = 0;
        for (int chunk = 0; !failure; ++chunk) {
            int length = request->size - done < kChunkSize ? request->size - done : kChunkSize;
            if (!writer.write(request->data.get() + done, length)) {
                failure = "FileIO : write error! can't write entire file!";
                break;
            }
            done += length;
            if (probe) {
                probe->chunkWritten(request->writeId, chunk);
            }
            if (done == request->size) {
                break;
            }
            if (!request->withoutHandle) {
                mMutex.lock();
                cancelled = mOutFiles.find(request->writeId) == mOutFiles.end();
                mMutex.unlock();
                if (cancelled) {
                    break;
                }
            }
        }
        if (!failure && !cancelled && !writer.commit()) {
            failure = "FileIO : write error! can't write entire file!";
        }
    }
    if (failure) {
        logLine(failure, request->path);
    }
    writer.discard();

    if (!request->withoutHandle) {
        mMutex.lock();
        auto it = mOutFiles.find(request->writeId);
        if (it != mOutFiles.end()) {
            it->second->mError = failure != nullptr;
            it->second->mFinished.store(true, std::memory_order_release);
            it->second->mDone.set();
        }
        mMutex.unlock();
    }
    if (probe) {
        probe->writeEnded(request->writeId);
    }
}

} // namespace FileIO
} // namespace Tarvik
