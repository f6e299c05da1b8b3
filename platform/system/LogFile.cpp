#include "platform/system/LogFile.h"

#include "platform/system/Debug.h"
#include "platform/system/UserFolders.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr char kPrefix[] = "game-";
constexpr char kSuffix[] = ".log";
constexpr char kFullLine[] =
    "the log is full; the rest of this run's lines go to standard error only, but for those of a fatal end\n";

std::atomic<int> gFile{-1};
std::atomic<std::size_t> gWritten{0};
std::atomic<bool> gFullSaid{false};
// Written only by openLogFile, before the file is published.
std::string gPath;

void say(const std::string& line)
{
    const std::string text = "Log : " + line + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

bool isLogName(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length > sizeof kPrefix - 1 + sizeof kSuffix - 1 && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0 &&
           std::strcmp(name + length - (sizeof kSuffix - 1), kSuffix) == 0;
}

struct Found {
    timespec written;
    std::string name;
};

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Orders the logs oldest first. A write time after now was made while the
// clock was set ahead: it counts as the oldest, so that such a file goes
// first rather than outstaying the runs written since.
bool writtenEarlier(const Found& a, const Found& b, const timespec& now)
{
    const bool aAhead = later(a.written, now);
    const bool bAhead = later(b.written, now);
    if (aAhead != bAhead) {
        return aAhead;
    }
    if (a.written.tv_sec != b.written.tv_sec) {
        return a.written.tv_sec < b.written.tv_sec;
    }
    if (a.written.tv_nsec != b.written.tv_nsec) {
        return a.written.tv_nsec < b.written.tv_nsec;
    }
    return a.name < b.name;
}

// The folder is outside input: only regular files of the logs' own names are
// counted and removed, never a link, a folder or anything else there. They
// go by when they were last written, not by the time in their names, which a
// clock set ahead once (or a time-zone step) would have put after every
// later run's; one written while the clock stood ahead goes before them all.
void removeOldest(const std::string& folder, int keep)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<Found> logs;
    while (const dirent* found = readdir(listing)) {
        struct stat info;
        if (isLogName(found->d_name) && fstatat(dirfd(listing), found->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            logs.push_back({info.st_mtim, found->d_name});
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::sort(logs.begin(), logs.end(), [&now](const Found& a, const Found& b) { return writtenEarlier(a, b, now); });
    for (std::size_t i = 0; i + keep < logs.size(); ++i) {
        unlinkat(dirfd(listing), logs[i].name.c_str(), 0);
    }
    closedir(listing);
}

// Takes size bytes of the file's room below the bound; false, taking
// nothing, when they do not fit.
bool takeRoom(std::size_t size, std::size_t bound)
{
    std::size_t written = gWritten.load();
    do {
        if (size > bound || written > bound - size) {
            return false;
        }
    } while (!gWritten.compare_exchange_weak(written, written + size));
    return true;
}

} // namespace

bool openLogFile()
{
    closeLogFile();
    const std::string folder = userFolder("XDG_STATE_HOME", ".local/state");
    if (folder.empty()) {
        say("no state folder (neither XDG_STATE_HOME nor HOME is an absolute path); no log file is kept");
        return false;
    }
    if (!makeFolders(folder)) {
        const int cause = errno;
        say(folder + " cannot be made a folder: " + std::strerror(cause) + "; no log file is kept");
        return false;
    }
    removeOldest(folder, kKeptLogs - 1);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "/game-%Y%m%d-%H%M%S", &local);
    const std::string path = folder + name + "-" + std::to_string(getpid()) + kSuffix;
    // A new file of its own: never one that stands there already, nor what a
    // link in its place leads to.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int cause = errno;
        say(path + ": " + std::strerror(cause) + "; no log file is kept");
        return false;
    }
    gPath = path;
    gWritten.store(0);
    gFullSaid.store(false);
    gFile.store(fd);
    return true;
}

const char* logFilePath()
{
    return gFile.load() >= 0 ? gPath.c_str() : nullptr;
}

void closeLogFile()
{
    const int fd = gFile.exchange(-1);
    if (fd >= 0) {
        ::close(fd);
    }
}

void writeLogFile(const char* text, std::size_t size, LogLine kind)
{
    const int fd = gFile.load();
    if (fd < 0 || size == 0) {
        return;
    }
    const std::size_t bound = kind == LogLine::Fatal ? kLogFileLimit : kLogFileLimit - kFatalRoom;
    if (takeRoom(size, bound)) {
        writeWhole(fd, text, size);
        return;
    }
    // Only the first ordinary line that does not fit says so, in the room of
    // a fatal end, which the line leaves nearly whole.
    if (kind == LogLine::Ordinary && !gFullSaid.exchange(true) && takeRoom(sizeof kFullLine - 1, kLogFileLimit)) {
        writeWhole(fd, kFullLine, sizeof kFullLine - 1);
    }
}

} // namespace platform
