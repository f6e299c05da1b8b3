// The libFuzzer entry; built by run-libfuzzer.sh with clang.
#include "NmlFuzzTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!nmlFuzzOneInput(data, size)) {
        std::abort();
    }
    return 0;
}
