/*
 * Gathers debug text in one shared buffer and hands it to the platform's debug output a finished
 * line at a time, converted from code page 932 to UTF-8. Writing is valid only between create()
 * and destroy(), and the buffer is touched under mMutex.
 */
#include "Tarvik/Base/DebugStream.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/OStringStream.h"
#include "Tarvik/Threading/Mutex.h"
#include "platform/system/Debug.h"
#include "platform/system/LogFile.h"
#include "platform/system/Text.h"

Tarvik::DebugStream gDebugStream;

namespace Tarvik {

class DebugStream::Impl {
public:
    Impl() : mStream(1024), mMutex(Threading::Mutex::create()) {}

    OStringStream mStream;
    Threading::Mutex mMutex;
};

void DebugStream::create()
{
    ASSERT(!mImpl && "DebugStream : created twice.");
    mImpl = new Impl;
}

void DebugStream::destroy()
{
    delete mImpl;
    // Back to null, so that create() may be called again.
    mImpl = nullptr;
}

// The lock covers one piece of text, not a whole line, so pieces written by several threads at
// once can share a line.
DebugStream& DebugStream::operator<<(const char* text)
{
    ASSERT(mImpl && "DebugStream : written outside its life.");
    mImpl->mMutex.lock();
    mImpl->mStream << text;
    mImpl->mMutex.unlock();
    return *this;
}

DebugStream& DebugStream::operator<<(const std::string& text)
{
    return *this << text.c_str();
}

void DebugStream::flushLine()
{
    ASSERT(mImpl && "DebugStream : written outside its life.");
    mImpl->mMutex.lock();
    mImpl->mStream << '\n';
    Array<char> line;
    mImpl->mStream.get(&line);
    platform::debugOutput(platform::cp932ToUtf8Escaped(line.data()).c_str());
    mImpl->mStream.clear();
    mImpl->mMutex.unlock();
}

DebugStream& endl(DebugStream& stream)
{
    stream.flushLine();
    return stream;
}

bool keepLogFile()
{
    return platform::openLogFile();
}

} // namespace Tarvik
