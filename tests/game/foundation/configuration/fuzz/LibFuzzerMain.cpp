// The libFuzzer entry; built by run-libfuzzer.sh with clang.
#include "ConfigurationFuzzTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!configurationFuzzOneInput(data, size)) {
        std::abort();
    }
    return 0;
}
