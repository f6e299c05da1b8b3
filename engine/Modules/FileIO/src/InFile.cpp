/*
 * Hands out shared handles to files that the load thread reads. The first request for a path
 * queues it; later ones find the same InFileImpl in mInFiles and add a reference. The map, queue
 * and counts change under the manager's mutex, while the accessors take no lock and rely on
 * isFinished having returned true first.
 */
#include "Tarvik/FileIO/InFile.h"

#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"

#include <cstdint>

namespace Tarvik {

template <> void Handle<FileIO::InFileImpl>::release()
{
    if (!mImpl) {
        return;
    }
    FileIO::ManagerImpl* m = FileIO::gManagerImpl;
    m->mMutex.lock();
    // Dropped under the mutex, so create cannot pick up the entry between its last release and the
    // erase.
    if (mImpl->release() == 0) {
        m->mLoadedBytes -= mImpl->mSize;
        // A finished load has already left the pending count. A path still queued stays there, and
        // serveRead drops it as no longer wanted.
        if (!mImpl->mFinished.load(std::memory_order_relaxed)) {
            --m->mPendingLoads;
        }
        m->mInFiles.erase(mImpl->mPath);
        delete mImpl;
    }
    m->mMutex.unlock();
    mImpl = nullptr;
}

template class Handle<FileIO::InFileImpl>;

namespace FileIO {

InFile InFile::create(const char* path)
{
    return create(path, false);
}

InFile InFile::createOptional(const char* path)
{
    return create(path, true);
}

InFile InFile::create(const char* path, bool optional)
{
    ASSERT(gManagerImpl && "FileIO::Manager : not created.");
    ManagerImpl* m = gManagerImpl;
    m->mMutex.lock();
    InFileImpl* impl;
    auto it = m->mInFiles.find(path);
    bool queued = it == m->mInFiles.end();
    if (!queued) {
        impl = it->second;
        impl->refer();
    } else {
        impl = new InFileImpl(path);
        m->mInFiles.emplace(impl->mPath, impl);
        m->mReadQueue.push_back(impl->mPath);
        ++m->mPendingLoads;
    }
    // Shared with a caller that cannot do without it, the file is not.
    impl->mOptional = impl->mOptional && optional;
    m->mMutex.unlock();
    if (queued) {
        m->mWakeup.notify();
    }
    return InFile(impl);
}

bool InFile::isFinished() const
{
    // Pairs with the load thread's release store, which makes the data, size and error written
    // before it visible here.
    return mImpl->mFinished.load(std::memory_order_acquire);
}

bool InFile::isError() const
{
    return mImpl->mError;
}

const char* InFile::data() const
{
    return mImpl->mData;
}

int InFile::size() const
{
    return mImpl->mSize;
}

int InFile::getInt(int pos) const
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(mImpl->mData) + pos;
    // Little-endian: bytes 78 56 34 12 give 0x12345678. The caller keeps pos to pos + 3 inside the
    // file.
    std::uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<int>(v);
}

int InFile::getShort(int pos) const
{
    // The narrowing carries the sign: bytes FE FF read as 65534 and return -2.
    return static_cast<std::int16_t>(getUnsignedShort(pos));
}

int InFile::getUnsignedShort(int pos) const
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(mImpl->mData) + pos;
    return b[0] | (b[1] << 8);
}

} // namespace FileIO
} // namespace Tarvik
