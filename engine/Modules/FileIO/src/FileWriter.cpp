#include "FileWriter.h"

#include "NativePath.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {
namespace FileIO {

namespace {

// A temporary file is the target's name, this mark and six characters that
// mkstemp picks from letters and digits.
constexpr char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kUniqueLength = 6;

std::atomic<FileWriter::SyncFunction> gSync{nullptr};

int sync(int fd)
{
    FileWriter::SyncFunction function = gSync.load();
    return function ? function(fd) : ::fsync(fd);
}

// The folder a target lies in.
std::string folderOf(const std::string& target)
{
    std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
}

// A file system that cannot flush a folder says so with EINVAL; there is
// nothing more to do there.
bool syncFolder(const std::string& target)
{
    int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = sync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool isTemporaryOf(const std::string& name, const std::string& target)
{
    std::size_t stem = target.size() + sizeof(kTemporaryMark) - 1;
    if (name.size() != stem + kUniqueLength || name.compare(0, target.size(), target) != 0 ||
        name.compare(target.size(), sizeof(kTemporaryMark) - 1, kTemporaryMark) != 0) {
        return false;
    }
    for (std::size_t i = stem; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// A write that a crash or a power cut interrupted left its temporary file
// behind; the next write of the same target clears such leftovers. Only
// regular files of exactly that shape go.
void removeLeftovers(const std::string& target)
{
    std::size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) {
        return;
    }
    int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status;
        if (isTemporaryOf(entry->d_name, name) && ::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

} // namespace

void FileWriter::setSync(SyncFunction function)
{
    gSync.store(function);
}

bool FileWriter::open(const char* path)
{
    discard();
    mTarget = nativePath(path);
    if (mTarget.empty()) {
        return false;
    }
    removeLeftovers(mTarget);
    std::string pattern = mTarget + kTemporaryMark + "XXXXXX";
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
    bool ok = sync(mFd) == 0;
    ok = ::close(mFd) == 0 && ok;
    mFd = -1;
    if (!ok || ::rename(mTemporary.c_str(), mTarget.c_str()) != 0) {
        discard();
        return false;
    }
    mTemporary.clear();
    // The rename is an entry of the folder: until the folder is on the disk,
    // a power cut can bring the previous file back.
    return syncFolder(mTarget);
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
