#pragma once

namespace Tarvik {

// The window the engine draws into and takes messages from, opaque outside
// the engine. The window creator makes it (or createBareWindow, for a
// program without the loop); the modules below it (graphics, sound, input)
// are handed it.
class SystemWindow;
using WindowHandle = SystemWindow*;

} // namespace Tarvik
