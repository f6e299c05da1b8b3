#pragma once

#include "foundation/database/Database.h"

// The races: enemy members and ring followers (resolved after every race is read).
// Not read yet: load is the seam where the reader of "src/data/race.txt" goes, and the
// lookups give their not-found value until then.
class Database::RaceTable {
public:
    static constexpr const char* kPath = "src/data/race.txt";

    void load() {}

    int32_t count() const { return 0; }
    // By name, or null.
    const Race* find(const char* /*name*/) const { return nullptr; }
};
