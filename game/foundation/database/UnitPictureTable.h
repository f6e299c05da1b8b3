#pragma once

#include "foundation/database/Database.h"

// The unit pictures: one entry per attribute of the list, each loaded on first use.
// Not read yet: load is the seam where the reader of "src/picture/unit/list.txt" goes, and the
// lookups give their not-found value until then.
class Database::UnitPictureTable {
public:
    static constexpr const char* kPath = "src/picture/unit/list.txt";

    void load() {}

    int32_t count() const { return 0; }
    // The entry with that name, or null.
    const UnitPicture* find(const char* /*name*/) const { return nullptr; }
    // Releases the pictures loaded during a battle.
    void release() {}
};
