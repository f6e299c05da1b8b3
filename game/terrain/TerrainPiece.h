#pragma once

#include "foundation/containers/AutoPtr.h"
#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"

namespace Picture {
class Animation;
class Model;
} // namespace Picture

// One built batch of a terrain: the floors of one chip or the sides of one
// wall record, with the wall's materials and animation.
struct TerrainPiece {
    AutoPtr<Picture::Batch> batch;
    Picture::DrawState state;
    Picture::Animation* animation = nullptr; // the wall record's; not owned
};

// An object model placed on a cell.
struct TerrainObject {
    Picture::Model* model = nullptr; // the object picture's "main"; not owned
    Picture::DrawState state;         // turned and placed on its cell
    bool nearOnly = false;            // drawn only near the camera's target
};
