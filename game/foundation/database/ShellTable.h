#pragma once

#include "foundation/database/Database.h"

// The playable character types; their loader uses faces, unit pictures, tools and abilities.
// Not read yet: load is the seam where the reader of "src/data/shell.txt" goes, and the
// lookups give their not-found value until then.
class Database::ShellTable {
public:
    static constexpr const char* kPath = "src/data/shell.txt";

    void load() {}

    int32_t count() const { return 0; }
    // By full name, or null.
    const Shell* find(const char* /*name*/) const { return nullptr; }
};
