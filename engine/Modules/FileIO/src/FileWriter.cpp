#include "FileWriter.h"

#include "NativePath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {
namespace FileIO {

bool FileWriter::open(const char* path)
{
    discard();
    mTarget = nativePath(path);
    std::string pattern = mTarget + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // mkstemp makes the file private; the target gets the usual mode.
    ::fchmod(fd, 0644);
    mFd = fd;
    mTemporary = pattern;
    return true;
}

bool FileWriter::write(const char* data, int size)
{
    if (mFd < 0) {
        return false;
    }
    while (size > 0) {
        ssize_t written = ::write(mFd, data, static_cast<std::size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        data += written;
        size -= static_cast<int>(written);
    }
    return true;
}

bool FileWriter::commit()
{
    if (mFd < 0) {
        return false;
    }
    bool ok = ::fsync(mFd) == 0;
    ok = ::close(mFd) == 0 && ok;
    mFd = -1;
    if (ok && ::rename(mTemporary.c_str(), mTarget.c_str()) == 0) {
        mTemporary.clear();
        return true;
    }
    discard();
    return false;
}

void FileWriter::discard()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    if (!mTemporary.empty()) {
        ::unlink(mTemporary.c_str());
        mTemporary.clear();
    }
}

} // namespace FileIO
} // namespace Tarvik
