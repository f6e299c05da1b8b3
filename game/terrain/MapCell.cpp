/*
 * Places a cell and its corners in game units and finds the cells that share a corner. Positions
 * depend on the owning terrain's size, and neighbours are looked up through it; a cell without a
 * terrain counts the size as 0 and has no neighbours.
 */
#include "terrain/MapCell.h"

#include "database/MapWall.h"
#include "terrain/MapTerrain.h"

using Tarvik::Math::Vector3;

namespace {

// The corners' offsets from the centre, in units of half a cell.
constexpr int32_t kCornerX[4] = {-1, 1, 1, -1};
constexpr int32_t kCornerY[4] = {1, 1, -1, -1};
// The lower-left cell of the block around each corner, from this cell.
constexpr int32_t kBlockX[4] = {-1, 0, 0, -1};
constexpr int32_t kBlockY[4] = {0, 0, -1, -1};
// Block cell j from the block's lower left: upper left, upper right, lower
// right, lower left.
constexpr int32_t kBlockCellX[4] = {0, 1, 1, 0};
constexpr int32_t kBlockCellY[4] = {1, 1, 0, 0};

} // namespace

void MapCell::reset(MapTerrain* owner, int32_t cellX, int32_t cellY)
{
    terrain = owner;
    x = cellX;
    y = cellY;
    height = 0;
    chip = nullptr;
    for (int32_t& c : corners) {
        c = 0;
    }
    wall = false;
    keepOut = false;
    number = -1;
}

Vector3 MapCell::centre() const
{
    const int32_t width = terrain ? terrain->width() : 0;
    const int32_t depth = terrain ? terrain->height() : 0;
    // Shifts the map around the origin: with a width of 10, cell 0 has its centre at x = -240 and
    // cell 5 at 0.
    return Vector3(kSize * float(x) - kHalf * float(width), kSize * float(y) - kHalf * float(depth),
                   kStep * float(height));
}

Vector3 MapCell::corner(int32_t k) const
{
    // Callers pass k - 1 and k + 2, so the index is wrapped before it reaches the tables: -1
    // becomes 3.
    k = cornerIndex(k);
    Vector3 point = centre();
    point.x += kHalf * float(kCornerX[k]);
    point.y += kHalf * float(kCornerY[k]);
    // Comes before the wall test, so a wall mark without a chip still gives -1.
    if (!chip || isCylinder()) {
        point.z = -1.f;
    } else if (wall) {
        point.z = kWallTop;
    } else {
        point.z = kStep * float(height + corners[k]);
    }
    return point;
}

bool MapCell::isWater() const
{
    return chip && chip->water;
}

bool MapCell::isSection() const
{
    return chip && chip->section;
}

bool MapCell::isCylinder() const
{
    return chip && chip->cylinder;
}

bool MapCell::isFloat() const
{
    return chip && chip->floats;
}

const Database::Wall* MapCell::wallRecord() const
{
    return chip ? chip->wall : nullptr;
}

MapCell::CornerNeighbour MapCell::neighbourAtCorner(int32_t k, int32_t j) const
{
    k = cornerIndex(k);
    j = cornerIndex(j);
    CornerNeighbour result;
    // For corner 1 and j = 0 this is the cell straight above, (x, y + 1).
    const int32_t cx = x + kBlockX[k] + kBlockCellX[j];
    const int32_t cy = y + kBlockY[k] + kBlockCellY[j];
    result.cell = terrain ? terrain->cell(cx, cy) : nullptr;
    // The shared point lies opposite the cell's own place in the block: the upper left cell
    // touches it with its lower right corner, 2.
    result.corner = cornerIndex(j + 2);
    return result;
}
