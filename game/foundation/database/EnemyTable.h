#pragma once

#include "foundation/database/Database.h"

// The enemy types; their loader uses faces, unit pictures, abilities and tools.
// Not read yet: load is the seam where the reader of "src/data/enemy.txt" goes, and the
// lookups give their not-found value until then.
class Database::EnemyTable {
public:
    static constexpr const char* kPath = "src/data/enemy.txt";

    void load() {}

    int32_t count() const { return 0; }
    // By full name, or null.
    const Enemy* find(const char* /*name*/) const { return nullptr; }
};
