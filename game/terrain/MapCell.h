#pragma once

#include "database/Database.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class MapTerrain;

// One square of a field map: 48 game units wide, a floor height in steps of
// 10 units, four corner offsets from it (slopes), and what the map's layers
// mark on it. Corner 0 lies at (-24, +24) from the centre, 1 at (+24, +24),
// 2 at (+24, -24) and 3 at (-24, -24): clockwise seen from above, starting
// at the upper left.
class MapCell {
public:
    static constexpr float kSize = 48.f;
    static constexpr float kHalf = 24.f;
    static constexpr float kStep = 10.f;
    // Where a wall block's corners stand, above anything a symbol can climb.
    static constexpr float kWallTop = 1280.f;

    // One of the four cells that share a corner, with the index the corner
    // has in that cell; cell is null outside the map.
    struct CornerNeighbour {
        MapCell* cell = nullptr;
        int32_t corner = 0;
    };

    // Without a chip, not a wall, not kept out, corners 0.
    void reset(MapTerrain* owner, int32_t cellX, int32_t cellY);

    Tarvik::Math::Vector3 centre() const;
    // Corner k (taken modulo 4) in game units; a wall block's corners stand
    // at 1280, and a cell without a chip or with a cylinder chip reports its
    // corners at -1.
    Tarvik::Math::Vector3 corner(int32_t k) const;

    bool hasChip() const { return chip != nullptr; }
    bool isWater() const;
    bool isSection() const;
    bool isCylinder() const;
    bool isFloat() const;
    // The wall record of the cell's chip; null without a chip.
    const Database::Wall* wallRecord() const;

    // The cell j (0 upper left, 1 upper right, 2 lower right, 3 lower left)
    // of the 2 x 2 block around corner k; both taken modulo 4.
    CornerNeighbour neighbourAtCorner(int32_t k, int32_t j) const;

    MapTerrain* terrain = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
    const Database::Chip* chip = nullptr;
    int32_t corners[4] = {0, 0, 0, 0};
    bool wall = false;
    bool keepOut = false;
    // From the map's number layer; -1 for none.
    int32_t number = -1;
};

// k modulo 4 for any k, negative ones included.
inline int32_t cornerIndex(int32_t k)
{
    return k & 3;
}
