#pragma once

#include "foundation/database/Database.h"

// The map sites in document order, with their encounter tables.
// Not read yet: load is the seam where the reader of "src/data/map/list.txt" goes, and the
// lookups give their not-found value until then.
class Database::SiteTable {
public:
    static constexpr const char* kPath = "src/data/map/list.txt";

    void load() {}

    int32_t count() const { return 0; }
    const Site* at(int32_t /*i*/) const { return nullptr; }
    // By name, or null.
    const Site* find(const char* /*name*/) const { return nullptr; }
};
