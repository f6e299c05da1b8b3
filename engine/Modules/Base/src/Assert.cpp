#include "Tarvik/Base/Assert.h"

#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/Debug.h"
#include "platform/system/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Tarvik {

namespace {

std::atomic<AssertionHandler> gHandler{nullptr};

[[noreturn]] void fail(const char* fileName, int line, const char* expression, Failure failure)
{
    if (AssertionHandler handler = gHandler.load()) {
        char text[1024];
        std::snprintf(text, sizeof(text), "%s:%d : %s", fileName, line, expression);
        handler(text, failure);
    }
    // A failure while one is already being reported (another thread, or the
    // box itself failing on a broken heap) gets a plain line on the stack,
    // without touching the heap, and ends the process at once.
    static std::atomic<bool> sReporting(false);
    if (sReporting.exchange(true)) {
        char plain[1024];
        std::snprintf(plain, sizeof(plain), "[Critical Error!] %s:%d : %s\n", fileName, line, expression);
        platform::fatalOutput(plain);
        std::_Exit(kAssertionExitCode);
    }

    static char message[8192];
    static char full[sizeof(message) * 2];
    int n = std::snprintf(full, sizeof(full), "%s:%d : %s", fileName, line, expression);
    if (n < 0) {
        full[0] = '\0';
    }
    copyText(message, sizeof(message), full);
    platform::showMessageBox("Critical Error!", message, platform::MessageIcon::Error);
    std::_Exit(kAssertionExitCode);
}

} // namespace

void setAssertionHandler(AssertionHandler handler)
{
    gHandler.store(handler);
}

void assertionFailed(const char* fileName, int line, const char* expression)
{
    fail(fileName, line, expression, Failure::Check);
}

void dataRefused(const char* fileName, int line, const char* expression)
{
    fail(fileName, line, expression, Failure::Data);
}

} // namespace Tarvik
