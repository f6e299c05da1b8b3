#pragma once

#include "database/Database.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/text/String.h"
#include "picture/draw/Material.h"
#include "picture/model/Animation.h"

#include <cstdint>

// A wall type of the field maps: the texture and material its faces are
// drawn with, an optional animation over them, and the colour of its foot.
class Database::Wall {
public:
    // Null when the wall names no file.
    LazyTexture* texture = nullptr;
    String name;
    Picture::Material material;
    // Null when the wall has no "animation".
    AutoPtr<Picture::Animation> animation;
    // ARGB; opaque black unless the list gives "bottom".
    uint32_t bottom = 0xff000000u;
};

// A chip of the field maps, found by its place (x, y) in the chip sheet.
class Database::Chip {
public:
    // Null when the chip names no file.
    LazyTexture* texture = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    bool section = false;
    bool water = false;
    bool cylinder = false;
    bool floats = false;
    // Null when the chip names no wall, or one the list lacks.
    const Wall* wall = nullptr;
};
