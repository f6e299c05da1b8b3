/*
 * Sends each text first to the log file, then to standard error; the line's kind matters only to
 * the log. Both destinations share one write loop.
 */
#include "platform/system/Debug.h"

#include "platform/system/LogFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

void writeWhole(int fd, const char* text, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, text, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // nowhere left to report to
        }
        // A write that took 3 bytes of 10 leaves the last 7 for the next round.
        text += written;
        size -= static_cast<size_t>(written);
    }
}

namespace {

void output(const char* text, LogLine kind)
{
    const size_t size = std::strlen(text);
    writeLogFile(text, size, kind);
    writeWhole(STDERR_FILENO, text, size);
}

} // namespace

void debugOutput(const char* text)
{
    output(text, LogLine::Ordinary);
}

void fatalOutput(const char* text)
{
    output(text, LogLine::Fatal);
}

} // namespace platform
