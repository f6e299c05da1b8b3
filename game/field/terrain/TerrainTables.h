#pragma once

#include "foundation/database/Database.h"

#include <cstdint>

namespace Picture {
class Animation;
class DrawState;
class Model;
class Texture;
} // namespace Picture

// What the terrain reads of the database's map tables: the chips and walls
// in table order (the piece build walks them), the chip at a table position,
// the objects by number, and the few fields of each record it uses.
namespace TerrainTables {

int32_t chipCount();
const Database::Chip* chipAt(int32_t i);
// The first chip at that table position, or null.
const Database::Chip* findChip(int32_t x, int32_t y);
int32_t wallCount();
const Database::Wall* wallAt(int32_t i);
int32_t objectCount();
// i below objectCount.
Database::MapObject* objectAt(int32_t i);

bool isWater(const Database::Chip& chip);
bool isSection(const Database::Chip& chip);
bool isCylinder(const Database::Chip& chip);
bool isFloat(const Database::Chip& chip);
// Null when the chip names no wall.
const Database::Wall* wallOf(const Database::Chip& chip);
// Whether the record names a texture at all, without loading it.
bool hasTexture(const Database::Chip& chip);
bool hasTexture(const Database::Wall& wall);
// Loaded on first use.
Picture::Texture* texture(const Database::Chip& chip);
Picture::Texture* texture(const Database::Wall& wall);
const Picture::DrawState& material(const Database::Wall& wall);
// Null when the wall has none.
Picture::Animation* animation(const Database::Wall& wall);
// Packed ARGB.
uint32_t bottomColour(const Database::Wall& wall);

// The object's model "main", its picture loaded on first use; null when the
// picture has none.
Picture::Model* objectModel(Database::MapObject& object);
int32_t keepOutCount(const Database::MapObject& object);
void keepOut(const Database::MapObject& object, int32_t i, int32_t& x, int32_t& y);
int32_t materialCount(const Database::MapObject& object);
const Picture::DrawState& material(const Database::MapObject& object, int32_t i);
bool isLit(const Database::MapObject& object);
bool disappears(const Database::MapObject& object);

} // namespace TerrainTables
