#pragma once

#include <cstddef>

namespace platform {

// The log a player keeps: once opened, every line of the debugger output goes
// to a file of this run as well as to standard error, so that a game started
// from a desktop menu still leaves its lines, and with them the reason of a
// fatal end. The file is "game-YYYYMMDD-HHMMSS-PID.log" in the user's state
// folder ($XDG_STATE_HOME/tarvik, else ~/.local/state/tarvik); the newest
// kKeptLogs of them stay, this run's among them.
constexpr int kKeptLogs = 5;
// A run that writes more stops its file here, with a line that says so.
constexpr std::size_t kLogFileLimit = 8u << 20;

// Opens this run's file and removes the oldest beyond the kept ones; false,
// with a line on standard error, when there is no folder to keep it in.
// Called once, before any other thread writes a line.
bool openLogFile();
// The path of this run's file, null while none is open.
const char* logFilePath();
// Closes the file; later lines go to standard error alone.
void closeLogFile();

// Appends a piece of the debugger output to the open file, if any.
void writeLogFile(const char* text, std::size_t size);

} // namespace platform
