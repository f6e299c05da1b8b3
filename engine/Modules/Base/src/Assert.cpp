#include "Tarvik/Base/Assert.h"

#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/MessageBox.h"

#include <cstdio>
#include <cstdlib>

namespace Tarvik {

void assertionFailed(const char* fileName, int line, const char* expression)
{
    // A static buffer: the handler must not depend on the heap it may be
    // reporting on, and any thread may get here.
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

} // namespace Tarvik
