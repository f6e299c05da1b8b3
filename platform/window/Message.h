#pragma once

namespace platform {

// The messages the window procedure handles, made from SDL events. Everything
// else SDL reports (motion, text, joysticks, plain keys) is either switched off
// or read by polling elsewhere, so it never enters the queue.
enum class MessageType {
    Close,      // the user asked to close the window
    Destroy,    // the window is being destroyed
    Activate,   // the window gained or lost the focus
    SysKeyDown, // a key pressed with Alt held
    SysCommand, // maximise, minimise or restore
    MouseWheel, // one wheel notch
    Quit,       // ends the message loop
};

enum class SysCommand { Maximize, Minimize, Restore, Other };

enum class SysKey { Return, Other };

struct Message {
    MessageType type = MessageType::Quit;
    // Activate: whether the window became active, and whether it is minimised.
    bool active = false;
    bool minimized = false;
    // SysKeyDown
    SysKey key = SysKey::Other;
    // SysCommand
    SysCommand command = SysCommand::Other;
    // MouseWheel: signed, 120 per notch away from the user.
    int wheelDelta = 0;
    // Quit
    int exitCode = 0;
};

} // namespace platform
