#pragma once

namespace platform {

enum class MessageIcon { Error, Warning, Information };

// Writes the caption and text (both CP932) to standard error and the log
// (an error's in the room the log keeps for a fatal end), then shows them in
// a modal box and waits until it is closed; an interrupt or a termination
// request ends the process meanwhile. Without a display, or when the
// environment variable TARVIK_NO_MESSAGE_BOX is set (tests, CI), no box is
// shown, so a run never blocks on it.
void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// Whether showMessageBox would show a real box.
bool messageBoxesShown();

} // namespace platform
