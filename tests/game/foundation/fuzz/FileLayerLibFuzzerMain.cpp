// The libFuzzer entry of one file-layer target, chosen when it is built
// (run-libfuzzer-file-layer.sh): -DFUZZ_FIELD_MAP for the field-map header,
// else the packed-file decoder.
#include "FileLayerFuzzTargets.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gDebugStream.isCreated()) {
        gDebugStream.create();
    }
#ifdef FUZZ_FIELD_MAP
    const bool kept = fieldMapFuzzOneInput(data, size);
#else
    const bool kept = packedFileFuzzOneInput(data, size);
#endif
    if (!kept) {
        std::abort();
    }
    return 0;
}
