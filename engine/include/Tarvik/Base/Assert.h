#pragma once

// Every check of the engine and the game is an expression tested where it
// stands; a message rides along as "condition && \"text\"", so the expression
// text that reaches the handler shows both.
namespace Tarvik {

// Formats "file:line : expression", shows it under "Critical Error!" and ends
// the process at once (no destructors, nothing saved).
[[noreturn]] void assertionFailed(const char* fileName, int line, const char* expression);

// Exit code of a process ended by a failed check.
constexpr int kAssertionExitCode = 3;

} // namespace Tarvik

#define ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ::Tarvik::assertionFailed(__FILE__, __LINE__, #expression))
