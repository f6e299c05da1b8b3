#include "platform/system/MessageBox.h"

#include "platform/system/Debug.h"
#include "platform/system/LogFile.h"
#include "platform/system/Text.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool environmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool messageBoxesShown()
{
    if (environmentSet("TARVIK_NO_MESSAGE_BOX")) {
        return false;
    }
    if (!environmentSet("DISPLAY") && !environmentSet("WAYLAND_DISPLAY")) {
        return false;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    return true;
}

void showMessageBox(const char* caption, const char* text, MessageIcon icon)
{
    std::string utf8Caption = cp932ToUtf8(caption);
    std::string utf8Text = cp932ToUtf8(text);
    // A fatal box says where the run's lines are kept, the reason among them.
    const char* log = logFilePath();
    if (icon == MessageIcon::Error && log != nullptr) {
        utf8Text += reinterpret_cast<const char*>(u8"\nログ: ") + std::string(log);
    }
    if (messageBoxesShown()) {
        Uint32 flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                       : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                      : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr) == 0) {
            return;
        }
    }
    std::string line = "[" + utf8Caption + "] " + utf8Text + "\n";
    debugOutput(line.c_str());
}

} // namespace platform
