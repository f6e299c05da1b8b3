#pragma once

#include <cstddef>

namespace platform {

// The log a player keeps: once opened, every line of the debugger output goes
// to a file of this run as well as to standard error, so that a game started
// from a desktop menu still leaves its lines, and with them the reason of a
// fatal end. The file is "game-YYYYMMDD-HHMMSS-PID.log" in the user's state
// folder ($XDG_STATE_HOME/tarvik, else ~/.local/state/tarvik); the newest
// kKeptLogs most recently written of them stay, this run's among them.
constexpr int kKeptLogs = 5;
// A run that writes more stops its file here, with a line that says so.
constexpr std::size_t kLogFileLimit = 8u << 20;
// The last of it is kept for the lines of a fatal end, so that a run that
// filled its file with ordinary lines still leaves the reason it ended; the
// longest such text (an assertion's, with the box's caption and the path of
// the log) fits several times over.
constexpr std::size_t kFatalRoom = 64u << 10;

// Whether a line may take the room kept for a fatal end.
enum class LogLine { Ordinary, Fatal };

// Opens this run's file and removes the oldest beyond the kept ones; false,
// with a line on standard error naming the cause, when there is no folder to
// keep it in.
// Called once, before any other thread writes a line.
bool openLogFile();
// The path of this run's file, null while none is open.
const char* logFilePath();
// Closes the file; later lines go to standard error alone.
void closeLogFile();

// Appends a piece of the debugger output to the open file, if any, whole or
// not at all: ordinary lines stop kFatalRoom below the limit.
void writeLogFile(const char* text, std::size_t size, LogLine kind = LogLine::Ordinary);

} // namespace platform
