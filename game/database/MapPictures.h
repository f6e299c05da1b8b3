#pragma once

#include "database/Database.h"
#include "database/LazyTexture.h"
#include "database/MapObject.h"
#include "database/MapWall.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/List.h"

#include <cstdint>

namespace Nml {
class Element;
}

// The walls, chips and objects the field maps are built from, with the
// textures they share. The tables are read at start-up; the textures and
// object pictures load when a map first uses them and are released when the
// field ends, so that only the current map's pictures stay in memory.
class Database::MapPictures {
public:
    static constexpr const char* kPath = "src/picture/map/list.txt";
    static constexpr const char* kObjectPath = "src/picture/map/object/list.txt";
    static constexpr const char* kWallFolder = "src/picture/map/wall/";
    static constexpr const char* kChipFolder = "src/picture/map/chip/";

    void load();

    // The first wall of that name, or null.
    const Wall* findWall(const char* name) const;
    // The first chip at (x, y) of the chip sheet, or null.
    const Chip* findChip(int32_t x, int32_t y) const;

    int32_t wallCount() const { return mWalls.count(); }
    int32_t chipCount() const { return mChips.count(); }
    int32_t objectCount() const { return mObjects.count(); }
    int32_t textureCount() const { return mTextures.count(); }
    const Wall* wall(int32_t i) const { return mWalls.element(i); }
    const Chip* chip(int32_t i) const { return mChips.element(i); }
    // The object of that number, null outside the list.
    MapObject* object(int32_t number) const;
    LazyTexture* texture(int32_t i) const { return mTextures.get(i); }

    // Every object picture and every texture goes, whatever was loaded.
    void release();

private:
    void readWall(Wall& wall, const Nml::Element& element);
    void readChip(Chip& chip, const Nml::Element& element);
    void loadObjects();
    // The one lazy texture of folder + file, added on first mention.
    LazyTexture* sharedTexture(const char* folder, const char* file);

    List<LazyTexture> mTextures;
    Array2D<Wall> mWalls;
    Array2D<Chip> mChips;
    // Mutable pictures behind the const lookups: they load on demand.
    mutable Array2D<MapObject> mObjects;
};
