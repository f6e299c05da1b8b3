#pragma once

namespace Tarvik {
namespace Input {

// The virtual key an engine key code reads; 0 for a code without one.
int virtualKeyOfCode(int code);

} // namespace Input
} // namespace Tarvik
