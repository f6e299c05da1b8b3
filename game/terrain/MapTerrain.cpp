#include "terrain/MapTerrain.h"

#include "database/MapPictures.h"
#include "foundation/files/FmfFile.h"
#include "picture/color/Color.h"
#include "picture/draw/Transform.h"
#include "picture/math/GameMath.h"
#include "terrain/MapBuildQueue.h"
#include "terrain/TerrainPieceBuild.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

using Tarvik::Math::Vector3;

namespace {

// Shape codes of layer 1.
constexpr int32_t kFlat = 255;
constexpr int32_t kSmooth = 256;
constexpr int32_t kWallBlock = 257;
constexpr int32_t kCornerSlopes = 2; // codes 512 .. 767

// Light codes of layer 5: low 0 or 1 is a light, its core radius x 0.5 x low;
// high / 4 chooses lights or shadows, high mod 4 the radius in 96s.
constexpr float kLightRadius = 96.f;

// Heights beyond this many steps (a damaged or 32-bit map) are clamped, so
// that no height, corner or difference of heights overflows.
constexpr int32_t kMaxSteps = 1 << 16;

int32_t clampSteps(int64_t steps)
{
    return steps > kMaxSteps ? kMaxSteps : (steps < -kMaxSteps ? -kMaxSteps : static_cast<int32_t>(steps));
}

void setSlope(MapCell& cell, int32_t code, int32_t& height)
{
    // Codes outside the table (negative ones of a 32-bit map among them)
    // are flat.
    if (code >= 0 && code < kFlat) {
        // A ramp of 2o steps whose centre stands o above its low edge,
        // rising toward +y, +x, -y or -x.
        const int32_t o = code / 4 + 1;
        height += o;
        static constexpr int32_t kRamp[4][4] = {{1, 1, -1, -1}, {-1, 1, 1, -1}, {-1, -1, 1, 1}, {1, -1, -1, 1}};
        for (int32_t k = 0; k < 4; ++k) {
            cell.corners[k] = kRamp[code % 4][k] * o;
        }
    } else if (code / 256 == kCornerSlopes) {
        // One corner 2t above the opposite one, the other two level.
        const int32_t t = 2 * ((code % 256) / 4) + 2;
        height += t;
        const int32_t high = code % 4;
        cell.corners[high] = t;
        cell.corners[(high + 2) % 4] = -t;
    }
}

} // namespace

MapTerrain::MapTerrain() = default;

MapTerrain::~MapTerrain()
{
    clear();
    if (MapBuildQueue* queue = MapBuildQueue::instance()) {
        queue->remove(this);
    }
}

void MapTerrain::load(const char* path)
{
    FmfFile file;
    file.open(path, kLayerCount);
    build(file, path);
}

void MapTerrain::clear()
{
    mBuild.reset();
    mBuildBatches.clear();
    mPieces.clear();
    mObjects.clear();
    mCells.clear();
    mLights.clear();
    mNextChip = 0;
    mNextWall = 0;
}

void MapTerrain::build(const FmfFile& file, const char* source)
{
    clear();
    if (MapBuildQueue* queue = MapBuildQueue::instance()) {
        queue->add(this);
    }
    // A map whose header was refused (or that has fewer layers than a field
    // map) has no cells.
    if (file.layerCount() < kLayerCount || file.width() <= 0 || file.height() <= 0) {
        return;
    }
    const Database::MapPictures& tables = Database::instance()->mapPictures();
    const int32_t w = file.width();
    const int32_t h = file.height();
    mCells.setSize(w, h);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            mCells.element(x, y)->reset(this, x, y);
        }
    }
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            MapCell& c = *mCells.element(x, y);
            const int32_t row = h - 1 - y;
            const int32_t level = file.chipIndex(kHeightLayer, x, row);
            int32_t steps = level < 0 ? 0 : clampSteps(2 * int64_t(level));
            c.chip = tables.findChip(file.cellLow(kChipLayer, x, row), file.cellHigh(kChipLayer, x, row));
            const int32_t shape = file.cell(kShapeLayer, x, row);
            c.wall = shape == kWallBlock;
            setSlope(c, shape, steps);
            c.height = clampSteps(steps);
            c.number = file.chipIndex(kNumberLayer, x, row);

            const int32_t low = file.cellLow(kLightLayer, x, row);
            const int32_t high = file.cellHigh(kLightLayer, x, row);
            if (low < 2) {
                const Color inner(0.f, 1.f, 1.f, 1.f);
                const Color outer(0.f, 0.f, 0.f, 0.f);
                const float radius = kLightRadius * float(high % 4 + 1);
                const float ratio = 0.5f * float(low);
                if (high / 4 == 0) {
                    mLights.addLight(c.centre(), inner, outer, radius, ratio);
                } else if (high / 4 == 1) {
                    mLights.addShade(c.centre(), inner, outer, radius, ratio);
                }
            }
        }
    }
    smooth(file);
    LineBound lines;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            placeObject(x, y, file.cell(kObjectLayer, x, h - 1 - y), lines);
        }
    }
    const std::string rest = lines.finish("MapTerrain", source ? source : "");
    if (!rest.empty()) {
        gDebugStream << rest << Tarvik::endl;
    }
}

void MapTerrain::smooth(const FmfFile& file)
{
    // A smooth cell joins its own height to those of its right, lower-right
    // and lower neighbours; border cells never smooth.
    const int32_t w = width();
    const int32_t h = height();
    for (int32_t x = 1; x < w - 1; ++x) {
        for (int32_t y = 1; y < h - 1; ++y) {
            if (file.cell(kShapeLayer, x, h - 1 - y) != kSmooth) {
                continue;
            }
            MapCell& c = *mCells.element(x, y);
            c.corners[0] = 0;
            c.corners[1] = mCells.element(x + 1, y)->height - c.height;
            c.corners[2] = mCells.element(x + 1, y - 1)->height - c.height;
            c.corners[3] = mCells.element(x, y - 1)->height - c.height;
        }
    }
}

bool MapTerrain::objectOf(int32_t value, int32_t& number, int32_t& turns)
{
    if (value == 255) {
        return false;
    }
    number = value % 256 + 16 * (value / 1024);
    turns = (value % 1024) / 256;
    return true;
}

void MapTerrain::placeObject(int32_t x, int32_t y, int32_t value, LineBound& lines)
{
    int32_t index = 0;
    int32_t turns = 0;
    if (!objectOf(value, index, turns)) {
        return;
    }
    Database::MapObject* found = Database::instance()->mapPictures().object(index);
    if (!found) {
        // Maps are files a user may replace: a code past the object table
        // places nothing.
        if (lines.admit()) {
            gDebugStream << "MapTerrain : no map object " << std::to_string(index) << " for cell ("
                         << std::to_string(x) << ", " << std::to_string(y) << ")!" << Tarvik::endl;
        }
        return;
    }
    Database::MapObject& record = *found;
    MapCell& c = *mCells.element(x, y);

    TerrainObject* object = mObjects.addNew();
    object->model = record.model("main");
    Picture::Transform placement;
    placement.rotation.set(0.f, 0.f, 90.f * float(turns));
    placement.position = c.centre();
    object->state.setTransform(placement);
    if (turns > 0 && record.materials.count() >= turns) {
        object->state.compose(*record.materials.element(turns - 1));
    }

    // The keep-out area turns with the object. Marks off the map are the
    // data's mistake and are dropped.
    for (int32_t i = 0; i < record.keepOutX.count() && i < record.keepOutY.count(); ++i) {
        int32_t tx = 0;
        int32_t ty = 0;
        GameMath::rotateQuarterTurns(tx, ty, *record.keepOutX.element(i), *record.keepOutY.element(i), turns);
        if (MapCell* covered = cell(x + tx, y + ty)) {
            covered->keepOut = true;
        }
    }

    if (record.lighting) {
        Color light;
        lightAt(c.centre(), light);
        object->state.surface.ambient *= light.rgb();
    }
    object->nearOnly = record.disappear;
}

MapCell* MapTerrain::cell(int32_t x, int32_t y)
{
    return mCells.contains(x, y) ? mCells.element(x, y) : nullptr;
}

const MapCell* MapTerrain::cell(int32_t x, int32_t y) const
{
    return mCells.contains(x, y) ? mCells.element(x, y) : nullptr;
}

MapCell* MapTerrain::findCell(int32_t number)
{
    for (int32_t x = 0; x < width(); ++x) {
        for (int32_t y = 0; y < height(); ++y) {
            if (mCells.element(x, y)->number == number) {
                return mCells.element(x, y);
            }
        }
    }
    return nullptr;
}

void MapTerrain::lightAt(const Vector3& position, Color& out) const
{
    // However dark a shadow, what stands in it stays faintly visible.
    const Color floor(0.f, 0.2f, 0.2f, 0.2f);
    mLights.shade(out, position, floor);
}
