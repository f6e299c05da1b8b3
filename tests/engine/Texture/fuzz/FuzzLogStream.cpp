// Stand-ins for the log stream and the assertion handler in the libFuzzer
// build, which compiles the readers without the rest of the engine. Log lines
// are dropped; a failed check is a crash for the fuzzer to keep.
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <cstdio>
#include <cstdlib>

Tarvik::DebugStream gDebugStream;

namespace Tarvik {

DebugStream& DebugStream::operator<<(const char*)
{
    return *this;
}

DebugStream& DebugStream::operator<<(const std::string&)
{
    return *this;
}

void DebugStream::flushLine()
{
}

DebugStream& endl(DebugStream& stream)
{
    return stream;
}

void assertionFailed(const char* fileName, int line, const char* expression)
{
    std::fprintf(stderr, "%s:%d : %s\n", fileName, line, expression);
    std::abort();
}

} // namespace Tarvik
