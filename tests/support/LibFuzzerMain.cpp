// The libFuzzer entry of every fuzz program (tarvik_add_fuzzer): it runs the
// target that TARVIK_FUZZ_TARGET names, and a promise the target reports
// broken becomes a crash for the fuzzer to keep. Memory faults are the
// sanitizers' to catch, failed checks end the process, which libFuzzer
// reports as well.
#include "Tarvik/Base/DebugStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

bool TARVIK_FUZZ_TARGET(const uint8_t* data, size_t size);
#ifdef TARVIK_FUZZ_SETUP
void TARVIK_FUZZ_SETUP();
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A failed check is written to standard error, never shown in a box.
    setenv("TARVIK_NO_MESSAGE_BOX", "1", 1);
    // Readers log what they refuse.
    gDebugStream.create();
#ifdef TARVIK_FUZZ_SETUP
    TARVIK_FUZZ_SETUP();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!TARVIK_FUZZ_TARGET(data, size)) {
        std::abort();
    }
    return 0;
}
