// The libFuzzer entry; built by run-libfuzzer.sh with clang.
#include "ImageFuzzTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!imageFuzzOneInput(data, size)) {
        std::abort();
    }
    return 0;
}
