#pragma once

// Every check of the engine and the game is an expression tested where it
// stands; a message rides along as "condition && \"text\"", so the expression
// text that reaches the handler shows both.
namespace Tarvik {

// Formats "file:line : expression", shows it under "Critical Error!" and ends
// the process at once (no destructors, nothing saved).
[[noreturn]] void assertionFailed(const char* fileName, int line, const char* expression);

// The same end for data the game cannot play on, the text naming the file,
// the document and its record: the player sees the same box and the same
// exit, but a program that reads data for its author (a checker, a
// simulator) tells refused data from a fault of the code.
[[noreturn]] void dataRefused(const char* fileName, int line, const char* expression);

// Exit code of a process ended by a failed check.
constexpr int kAssertionExitCode = 3;

// What ended the program: a check of the code (assertionFailed) or refused
// data (dataRefused).
enum class Failure { Check, Data };

// A program that must go on after a failed check, or end it another way,
// takes the report over: a fuzz program, for which a check that stops the
// game on damaged data is that data's designed end, not a finding; a tool,
// for which refused data is refused input. The handler gets the formatted
// text and what failed; it throws or ends the process, or returns to leave
// the report to the box and the end, as without a handler. Null restores
// the box and the end for every failure.
using AssertionHandler = void (*)(const char* message, Failure failure);
void setAssertionHandler(AssertionHandler handler);

} // namespace Tarvik

#define ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ::Tarvik::assertionFailed(__FILE__, __LINE__, #expression))
