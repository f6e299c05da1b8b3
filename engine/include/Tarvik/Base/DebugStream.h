#pragma once

#include <string>

namespace Tarvik {

// The engine's log stream. Each << appends under the stream's mutex; endl sends
// the finished line to the debugger output, its Shift-JIS text as UTF-8 (a
// byte that is no Shift-JIS character as %XX). It exists from Framework::create
// to Framework::destroy; writing outside that span fails a check.
class DebugStream {
public:
    using Manipulator = DebugStream& (*)(DebugStream&);

    DebugStream() : mImpl(nullptr) {}
    DebugStream(const DebugStream&) = delete;
    DebugStream& operator=(const DebugStream&) = delete;

    void create();
    void destroy();
    bool isCreated() const { return mImpl != nullptr; }

    DebugStream& operator<<(const char* text);
    DebugStream& operator<<(const std::string& text);
    DebugStream& operator<<(Manipulator manipulator) { return manipulator(*this); }

    // Appends a line feed and sends the whole buffer to the debugger output.
    void flushLine();

private:
    class Impl;
    Impl* mImpl;
};

DebugStream& endl(DebugStream& stream);

// Keeps the debugger output of this run in a file of the user's state folder
// as well as on standard error ($XDG_STATE_HOME/tarvik, else
// ~/.local/state/tarvik; the newest few runs' files stay), and names the file
// in every fatal box. The game calls it first thing; the tools and the tests,
// whose lines go to their caller, do not. False when no file could be kept.
bool keepLogFile();

} // namespace Tarvik

extern Tarvik::DebugStream gDebugStream;
