#pragma once

namespace platform {

enum class MessageIcon { Error, Warning, Information };

// Shows a modal box with the caption and text (both CP932) and waits until it
// is closed. Without a display, or when the environment variable
// TARVIK_NO_MESSAGE_BOX is set (tests, CI), the box is written to standard
// error instead, so a run never blocks on it.
void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// Whether showMessageBox would show a real box.
bool messageBoxesShown();

} // namespace platform
