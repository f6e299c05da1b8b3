#pragma once

// Lines of the script layer's log: a problem of the data, reported once where
// it is found and otherwise left to run as the script describes. Nothing is
// written while the log stream does not exist.
namespace ScriptLog {

void line(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr,
          const char* e = nullptr);

} // namespace ScriptLog
