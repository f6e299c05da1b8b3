/*
 * Gives the terrain code free functions for reading the database's map records, so that it need
 * not reach into their fields. The counts and lookups go through tables(), which asks the database
 * instance on each call and keeps nothing here; the other functions work on a record the caller
 * already holds. Pointers and references that come back belong to the database's side, and the
 * caller does not free them.
 */
#include "field/terrain/TerrainTables.h"

#include "foundation/database/MapPictures.h"

namespace TerrainTables {

namespace {

Database::MapPictures& tables()
{
    return Database::instance()->mapPictures();
}

} // namespace

int32_t chipCount()
{
    return tables().chipCount();
}

const Database::Chip* chipAt(int32_t i)
{
    return tables().chip(i);
}

const Database::Chip* findChip(int32_t x, int32_t y)
{
    return tables().findChip(x, y);
}

int32_t wallCount()
{
    return tables().wallCount();
}

const Database::Wall* wallAt(int32_t i)
{
    return tables().wall(i);
}

int32_t objectCount()
{
    return tables().objectCount();
}

Database::MapObject* objectAt(int32_t i)
{
    return tables().object(i);
}

bool isWater(const Database::Chip& chip)
{
    return chip.water;
}

bool isSection(const Database::Chip& chip)
{
    return chip.section;
}

bool isCylinder(const Database::Chip& chip)
{
    return chip.cylinder;
}

bool isFloat(const Database::Chip& chip)
{
    return chip.floats;
}

const Database::Wall* wallOf(const Database::Chip& chip)
{
    return chip.wall;
}

bool hasTexture(const Database::Chip& chip)
{
    // Looks at the pointer alone; calling texture() here would load the picture just to answer the
    // question.
    return chip.texture != nullptr;
}

bool hasTexture(const Database::Wall& wall)
{
    return wall.texture != nullptr;
}

Picture::Texture* texture(const Database::Chip& chip)
{
    return chip.texture ? &chip.texture->texture() : nullptr;
}

Picture::Texture* texture(const Database::Wall& wall)
{
    return wall.texture ? &wall.texture->texture() : nullptr;
}

const Picture::DrawState& material(const Database::Wall& wall)
{
    return wall.material;
}

Picture::Animation* animation(const Database::Wall& wall)
{
    // A borrowed pointer: the wall record keeps the ownership.
    return wall.animation.get();
}

uint32_t bottomColour(const Database::Wall& wall)
{
    return wall.bottom;
}

// Takes the object as non-const, unlike the other readers, since asking for the model can load its
// picture.
Picture::Model* objectModel(Database::MapObject& object)
{
    return object.model("main");
}

int32_t keepOutCount(const Database::MapObject& object)
{
    return object.keepOutX.count();
}

void keepOut(const Database::MapObject& object, int32_t i, int32_t& x, int32_t& y)
{
    // The two lists run in parallel, x and y of one cell at the same index. i must be below
    // keepOutCount(), which counts the x list.
    x = *object.keepOutX.element(i);
    y = *object.keepOutY.element(i);
}

int32_t materialCount(const Database::MapObject& object)
{
    return object.materials.count();
}

const Picture::DrawState& material(const Database::MapObject& object, int32_t i)
{
    // i must be below materialCount(), as the element is dereferenced without a test.
    return *object.materials.element(i);
}

bool isLit(const Database::MapObject& object)
{
    return object.lighting;
}

bool disappears(const Database::MapObject& object)
{
    return object.disappear;
}

} // namespace TerrainTables
