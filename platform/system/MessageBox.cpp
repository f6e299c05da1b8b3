#include "platform/system/MessageBox.h"

#include "platform/system/Debug.h"
#include "platform/system/LogFile.h"
#include "platform/system/Text.h"

#include <SDL.h>
#include <csignal>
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

// While a box waits, no event loop reads the quit that SDL makes of an
// interrupt or a termination request, so a session's logout or a launcher's
// stop would leave the process waiting on a box nobody may see: they end it
// as the signals' default has it, unless the process was started with them
// ignored.
class EndingSignals {
public:
    EndingSignals()
    {
        for (std::size_t i = 0; i < kCount; ++i) {
            struct sigaction plain {};
            plain.sa_handler = SIG_DFL;
            sigemptyset(&plain.sa_mask);
            mChanged[i] = sigaction(kSignals[i], nullptr, &mPrevious[i]) == 0 && mPrevious[i].sa_handler != SIG_IGN &&
                          sigaction(kSignals[i], &plain, nullptr) == 0;
        }
    }
    ~EndingSignals()
    {
        for (std::size_t i = 0; i < kCount; ++i) {
            if (mChanged[i]) {
                sigaction(kSignals[i], &mPrevious[i], nullptr);
            }
        }
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    static constexpr std::size_t kCount = 2;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM};
    struct sigaction mPrevious[kCount] {};
    bool mChanged[kCount] = {};
};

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
    // The text goes out before the box, so that it is kept whether the box
    // shows or not, is closed unread, or the process is ended while it waits.
    const std::string line = "[" + utf8Caption + "] " + utf8Text + "\n";
    if (icon == MessageIcon::Error) {
        fatalOutput(line.c_str());
    } else {
        debugOutput(line.c_str());
    }
    if (!messageBoxesShown()) {
        return;
    }
    const Uint32 flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                         : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                        : SDL_MESSAGEBOX_INFORMATION;
    const EndingSignals ending;
    SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr);
}

} // namespace platform
