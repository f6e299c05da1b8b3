#pragma once

#include "foundation/database/Database.h"

// The battle picture set: pictures loaded at once, lazy picture paths, the sound list document and the battle
// sound-effect list "src/sound/戦闘.txt". Not read yet: load is the seam where the reader of "src/sound/list.txt" goes,
// and the lookups give their not-found value until then.
class Database::BattlePictures {
public:
    static constexpr const char* kPath = "src/sound/list.txt";

    void load() {}

    // Releases the loaded battle pictures.
    void release() {}
};
