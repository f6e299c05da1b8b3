#include "platform/system/Debug.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

void debugOutput(const char* text)
{
    size_t remaining = std::strlen(text);
    while (remaining > 0) {
        ssize_t written = ::write(STDERR_FILENO, text, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // nowhere left to report to
        }
        text += written;
        remaining -= static_cast<size_t>(written);
    }
}

} // namespace platform
