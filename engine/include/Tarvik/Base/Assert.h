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

// A program that must go on after a failed check takes the report over: a
// fuzz program, for which a check that stops the game on damaged data is that
// data's designed end, not a finding. The handler gets the formatted text and
// must not return (it throws); null restores the box and the end.
using AssertionHandler = void (*)(const char* message);
void setAssertionHandler(AssertionHandler handler);

} // namespace Tarvik

#define ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ::Tarvik::assertionFailed(__FILE__, __LINE__, #expression))
