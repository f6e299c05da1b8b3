#pragma once

#include "foundation/database/Database.h"

// The map points: links between maps, then the containers of "src/data/map/container.txt".
// Not read yet: load is the seam where the reader of "src/data/map/link.txt" goes, and the
// lookups give their not-found value until then.
class Database::LinkTable {
public:
    static constexpr const char* kPath = "src/data/map/link.txt";

    void load() {}

    static constexpr const char* kContainerPath = "src/data/map/container.txt";
};
