/*
 * Queues a write for the load thread and returns a counted handle through which the caller polls,
 * waits or asks for the error. The manager's map lists the same object under its write id until
 * the last handle lets go.
 */
#include "Tarvik/FileIO/OutFile.h"

#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"

namespace Tarvik {

template <> void Handle<FileIO::OutFileImpl>::release()
{
    if (!mImpl) {
        return;
    }
    if (mImpl->release() == 0) {
        FileIO::ManagerImpl* m = FileIO::gManagerImpl;
        m->mMutex.lock();
        auto it = m->mOutFiles.find(mImpl->mWriteId);
        ASSERT(it != m->mOutFiles.end());
        m->mOutFiles.erase(it);
        delete mImpl;
        m->mMutex.unlock();
    }
    mImpl = nullptr;
}

template class Handle<FileIO::OutFileImpl>;

namespace FileIO {

OutFile OutFile::create(const char* path, const void* data, int size)
{
    ASSERT(gManagerImpl && "FileIO::Manager : not created.");
    ManagerImpl* m = gManagerImpl;
    // One lock covers reading the id, registering the file, queueing the write and advancing the
    // id, so concurrent callers cannot get the same id.
    m->mMutex.lock();
    OutFileImpl* impl = new OutFileImpl(m->mNextWriteId);
    m->mOutFiles.emplace(impl->mWriteId, impl);
    m->queueWrite(path, data, size, impl->mWriteId, false);
    ++m->mNextWriteId;
    m->mMutex.unlock();
    m->mWakeup.notify();
    return OutFile(impl);
}

bool OutFile::isFinished() const
{
    return mImpl->mFinished.load(std::memory_order_acquire);
}

void OutFile::wait() const
{
    mImpl->mDone.wait();
}

bool OutFile::isError() const
{
    // Not atomic: read it after isFinished() gave true or wait() returned.
    return mImpl->mError;
}

} // namespace FileIO
} // namespace Tarvik
