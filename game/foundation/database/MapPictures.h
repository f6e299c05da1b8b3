#pragma once

#include "foundation/database/Database.h"

// Walls, chips, objects ("src/picture/map/object/list.txt") and textures of the field maps.
// Not read yet: load is the seam where the reader of "src/picture/map/list.txt" goes, and the
// lookups give their not-found value until then.
class Database::MapPictures {
public:
    static constexpr const char* kPath = "src/picture/map/list.txt";

    void load() {}

    static constexpr const char* kObjectPath = "src/picture/map/object/list.txt";
    // Releases the loaded map pictures.
    void release() {}
};
