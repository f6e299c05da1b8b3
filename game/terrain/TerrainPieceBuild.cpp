/*
 * Gathers the lit geometry of one chip's floors or one wall record's sides from the map's cells
 * and passes it on in chunks. Callers repeat advance until done; between calls mNext remembers the
 * cell and mBuilder the geometry not yet handed over. Chunks are cut where the builder is full,
 * not where a budget ends, so the size of the budgets does not change them.
 */
#include "terrain/TerrainPieceBuild.h"

namespace {

// A piece reserves this much per unit (a cell's floor is 1, its sides 3).
constexpr int32_t kVerticesPerUnit = 30;
constexpr int32_t kIndicesPerUnit = 45;

// The product arrives in 64 bits, so a huge piece cannot overflow before it is capped. At 30
// vertices a unit, 2184 units reserve 65520 and 2185 reach the cap of 65536.
int32_t atMost(int64_t value, int32_t limit)
{
    return value < limit ? static_cast<int32_t>(value) : limit;
}

int32_t vertexRoom(const MapTerrain& terrain, const Database::Chip* chip, const Database::Wall* wall)
{
    return atMost(int64_t(terrain.pieceUnits(chip, wall)) * kVerticesPerUnit, MapTerrain::kMaxBatchVertices);
}

int32_t indexRoom(const MapTerrain& terrain, const Database::Chip* chip, const Database::Wall* wall)
{
    return atMost(int64_t(terrain.pieceUnits(chip, wall)) * kIndicesPerUnit, MapTerrain::kMaxBatchVertices / 2 * 3);
}

} // namespace

// A piece past what 16-bit indices reach goes out in several chunks, each
// ending on a whole cell.
TerrainPieceBuild::TerrainPieceBuild(const MapTerrain& terrain, const Database::Chip* chip,
                                     const Database::Wall* wall)
    : mTerrain(terrain), mChip(chip), mWall(wall), mBuilder(vertexRoom(terrain, chip, wall), indexRoom(terrain, chip, wall))
{
}

int32_t TerrainPieceBuild::advance(int32_t budget, MapTerrain::PieceSink& sink)
{
    const int32_t width = mTerrain.width();
    const int32_t height = mTerrain.height();
    const int32_t cells = width * height;
    const Color floor(0.f, 0.f, 0.f, 0.f);
    int32_t spent = 0;
    // Cells that do not match cost nothing, and the test for spent == 0 lets even a budget of zero
    // add one matching cell, so each call makes progress.
    while (mNext < cells && (spent < budget || spent == 0)) {
        // Every y of one x comes before the next x: with a height of 10, mNext 23 is cell (2, 3).
        const MapCell& c = *mTerrain.cell(mNext / height, mNext % height);
        ++mNext;
        if (!c.chip) {
            continue;
        }
        mMesh.vertexCount = 0;
        mMesh.indexCount = 0;
        if (mChip && c.chip == mChip) {
            CellGeometry::addFloor(c, mMesh);
            spent += 1;
        }
        if (mWall && c.wallRecord() == mWall) {
            CellGeometry::addSides(c, mMesh);
            spent += 3;
        }
        if (mMesh.vertexCount == 0) {
            continue;
        }
        // Each cell is lit as it is made, so a share costs what its cells do.
        for (int32_t i = 0; i < mMesh.vertexCount; ++i) {
            Picture::ShapeBuilder::Vertex& v = mMesh.vertices[i];
            Color lit;
            mTerrain.lights().shade(lit, v.position, floor);
            v.color *= lit;
        }
        if (mMesh.vertexCount > mBuilder.vertexCapacity() - mBuilder.vertexCount() ||
            mMesh.indexCount > mBuilder.indexCapacity() - mBuilder.indexCount()) {
            flush(sink);
        }
        mBuilder.append(mMesh.vertices, mMesh.vertexCount, mMesh.indices, mMesh.indexCount);
    }
    if (mNext >= cells && !mDone) {
        flush(sink);
        mDone = true;
    }
    return spent;
}

void TerrainPieceBuild::flush(MapTerrain::PieceSink& sink)
{
    // An empty builder is neither handed over nor counted, so a chunk count of 0 means the piece
    // made nothing.
    if (mBuilder.vertexCount() == 0) {
        return;
    }
    sink.take(mBuilder);
    mBuilder.clear();
    ++mChunks;
}
