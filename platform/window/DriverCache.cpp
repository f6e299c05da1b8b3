#include "platform/window/DriverCache.h"

#include "platform/system/Debug.h"
#include "platform/system/UserFolders.h"

#include <cstdlib>
#include <sys/statvfs.h>

namespace platform {

std::string placeDriverCache(const std::string& given)
{
    const std::string folder = given.empty() ? userFolder("XDG_CACHE_HOME", ".cache") : given;
    const std::string driver = folder.empty() ? std::string() : folder + "/driver";
    bool usable = !driver.empty() && makeFolders(driver);
    struct statvfs disk;
    if (usable && statvfs(driver.c_str(), &disk) == 0) {
        const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
        usable = free >= kDriverCacheSize + kDriverCacheRoom;
    } else {
        usable = false;
    }
    if (!usable) {
        debugOutput(("GL : no room for the driver's shader cache in " + (driver.empty() ? "the cache folder" : driver) +
                     ": it is off for this run, and the programs are compiled\n")
                        .c_str());
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        return {};
    }
    setenv("MESA_SHADER_CACHE_DIR", driver.c_str(), 1);
    setenv("MESA_SHADER_CACHE_MAX_SIZE", std::to_string(kDriverCacheSize >> 20).append("M").c_str(), 1);
    return driver;
}

} // namespace platform
