#include "foundation/text/ScratchString.h"

namespace {

String* gScratchString = nullptr;

} // namespace

void ScratchString::create()
{
    if (!gScratchString) {
        gScratchString = new String(kCapacity);
    }
}

void ScratchString::destroy()
{
    delete gScratchString;
    gScratchString = nullptr;
}

String* ScratchString::instance()
{
    return gScratchString;
}
