// The libFuzzer entry; built by run-libfuzzer.sh with clang.
#include "ExpressionFuzzTarget.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstdlib>

// The log stream is never created while fuzzing, so nothing is written; a
// silent stream stands in for the engine's, which would bring its threads and
// heaps into this build.
Tarvik::DebugStream gDebugStream;
namespace Tarvik {
void DebugStream::create() {}
void DebugStream::destroy() {}
DebugStream& DebugStream::operator<<(const char*)
{
    return *this;
}
DebugStream& DebugStream::operator<<(const std::string&)
{
    return *this;
}
void DebugStream::flushLine() {}
DebugStream& endl(DebugStream& stream)
{
    return stream;
}
} // namespace Tarvik


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!expressionFuzzOneInput(data, size)) {
        std::abort();
    }
    return 0;
}
