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
constexpr char kFullLine[] = "the log is full; the rest of this run's lines go to standard error only\n";

std::atomic<int> gFile{-1};
std::atomic<std::size_t> gWritten{0};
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

// The folder is outside input: only regular files of the logs' own names are
// counted and removed, never a link, a folder or anything else there.
void removeOldest(const std::string& folder, int keep)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> logs;
    while (const dirent* found = readdir(listing)) {
        struct stat info;
        if (isLogName(found->d_name) && fstatat(dirfd(listing), found->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            logs.emplace_back(found->d_name);
        }
    }
    // The names carry the time of their run: the oldest sort first.
    std::sort(logs.begin(), logs.end());
    for (std::size_t i = 0; i + keep < logs.size(); ++i) {
        unlinkat(dirfd(listing), logs[i].c_str(), 0);
    }
    closedir(listing);
}

} // namespace

bool openLogFile()
{
    closeLogFile();
    const std::string folder = userFolder("XDG_STATE_HOME", ".local/state");
    if (folder.empty() || !makeFolders(folder)) {
        say(folder.empty() ? "no state folder (neither XDG_STATE_HOME nor HOME is an absolute path); no log file is kept"
                           : folder + " is no folder and cannot be made one; no log file is kept");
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
        say(path + ": " + std::strerror(errno) + "; no log file is kept");
        return false;
    }
    gPath = path;
    gWritten.store(0);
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

void writeLogFile(const char* text, std::size_t size)
{
    const int fd = gFile.load();
    if (fd < 0 || size == 0) {
        return;
    }
    const std::size_t before = gWritten.fetch_add(size);
    if (before + size > kLogFileLimit) {
        // Only the first piece that does not fit says so.
        if (before <= kLogFileLimit) {
            writeWhole(fd, kFullLine, sizeof kFullLine - 1);
        }
        return;
    }
    writeWhole(fd, text, size);
}

} // namespace platform
