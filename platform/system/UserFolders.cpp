/*
 * Picks the program's folder from environment variables and creates a folder together with its
 * parents, leaving the cause of a failure in errno.
 */
#include "platform/system/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string userFolder(const char* variable, const char* homeFallback)
{
    const char* own = std::getenv(variable);
    if (own != nullptr && own[0] == '/') {
        return std::string(own) + "/tarvik";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/" + homeFallback + "/tarvik";
    }
    return {};
}

bool makeFolders(const std::string& folder)
{
    // The search starts at 1 to pass the leading slash: "/a/b" makes "/a", then "/a/b", where npos
    // takes the whole string and ends the loop.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir also gives EEXIST for a plain file, so the type is checked here.
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace platform
