#pragma once

#include "foundation/text/String.h"

// One 64 KiB working string shared by the whole game, alive from the start to
// the end of the game root.
class ScratchString {
public:
    static constexpr int32_t kCapacity = 0x10000;

    static void create();
    static void destroy();
    // Null outside create .. destroy.
    static String* instance();
};
