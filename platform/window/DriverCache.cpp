/*
 * Settles through environment variables where Mesa keeps its shader cache, or switches it off.
 * placeDriverCache picks a folder, makes it and measures its disk; the first step that fails ends
 * in turnOff, whose empty string becomes the result.
 */
#include "platform/window/DriverCache.h"

#include "platform/system/Debug.h"
#include "platform/system/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/statvfs.h>

namespace platform {

namespace {

// The driver's cache is off for the run, for the cause named.
std::string turnOff(const std::string& cause)
{
    debugOutput(("GL : " + cause + ": the driver's shader cache is off for this run, and the programs are compiled\n")
                    .c_str());
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return {};
}

} // namespace

std::string placeDriverCache(const std::string& given)
{
    const std::string folder = given.empty() ? userFolder("XDG_CACHE_HOME", ".cache") : given;
    if (folder.empty()) {
        return turnOff("no cache folder (neither XDG_CACHE_HOME nor HOME is an absolute path)");
    }
    const std::string driver = folder + "/driver";
    if (!makeFolders(driver)) {
        // Saved at once, since building the message may change errno.
        const int cause = errno;
        return turnOff(driver + " cannot be made a folder: " + std::strerror(cause));
    }
    struct statvfs disk;
    if (statvfs(driver.c_str(), &disk) != 0) {
        const int cause = errno;
        return turnOff("the room in " + driver + " cannot be read: " + std::strerror(cause));
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; 32 MiB + 64 MiB
    // = 96 MiB must be free.
    const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    if (free < kDriverCacheSize + kDriverCacheRoom) {
        return turnOff("no room in " + driver);
    }
    setenv("MESA_SHADER_CACHE_DIR", driver.c_str(), 1);
    // The shift turns bytes into mebibytes: 33554432 >> 20 gives "32M".
    setenv("MESA_SHADER_CACHE_MAX_SIZE", std::to_string(kDriverCacheSize >> 20).append("M").c_str(), 1);
    return driver;
}

} // namespace platform
