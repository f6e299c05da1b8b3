/*
 * Turns the terrain's cells into drawable pieces, one chip or wall record at a time. buildStep()
 * walks the chip table and then the wall table through two stored positions; for each record the
 * matching cells are counted to size a builder, their geometry is gathered and lit, and the
 * resulting batches become terrain pieces. A call stops after the first record that yields
 * something, which spreads the work over many calls.
 */
#include "field/terrain/CellGeometry.h"
#include "field/terrain/MapTerrain.h"
#include "foundation/database/MapPictures.h"

#include "picture/batch/Batch.h"
#include "picture/shape/ShapeBuilder.h"

namespace {

// A piece reserves this much per unit (a cell's floor is 1, its sides 3).
constexpr int32_t kVerticesPerUnit = 30;
constexpr int32_t kIndicesPerUnit = 45;

// Makes one batch of each chunk, with the record's texture.
class BatchSink : public MapTerrain::PieceSink {
public:
    BatchSink(Picture::Texture* texture, List<Picture::Batch>& batches) : mTexture(texture), mBatches(batches) {}

    // The builder is cleared and filled again after this returns, so a sink must take what it
    // needs from the chunk during the call.
    void take(Picture::ShapeBuilder& chunk) override
    {
        Picture::Batch* batch = new Picture::Batch();
        mBatches.add(batch);
        batch->texture = mTexture;
        batch->buildFromShape(chunk);
    }

private:
    Picture::Texture* mTexture;
    List<Picture::Batch>& mBatches;
};

// The value is narrowed after the comparison, so a 64-bit product too large for an int gives the
// limit.
int32_t atMost(int64_t value, int32_t limit)
{
    return value < limit ? static_cast<int32_t>(value) : limit;
}

} // namespace

// Must select the same cells as collectPiece(), which sizes its builder from this. Ten matching
// floors give 10 units, room for 300 vertices and 450 indices; ten matching sides give 30 units.
int32_t MapTerrain::pieceUnits(const Database::Chip* chip, const Database::Wall* wall) const
{
    int32_t units = 0;
    for (int32_t i = 0; i < mCells.count(); ++i) {
        const MapCell& c = *mCells.element(i);
        // A cell without a chip adds no geometry, not even sides.
        if (!c.chip) {
            continue;
        }
        if (chip && c.chip == chip) {
            units += 1;
        }
        if (wall && c.wallRecord() == wall) {
            units += 3;
        }
    }
    return units;
}

int32_t MapTerrain::collectPiece(const Database::Chip* chip, const Database::Wall* wall, PieceSink& sink) const
{
    const int32_t units = pieceUnits(chip, wall);
    if (units == 0) {
        return 0;
    }
    // A piece past what 16-bit indices reach goes out in several chunks,
    // each ending on a whole cell.
    const int32_t vertexRoom = atMost(int64_t(units) * kVerticesPerUnit, kMaxBatchVertices);
    // Three indices for every two vertices, the same ratio as 45 to 30 per unit, so both limits
    // cut in at the same size.
    const int32_t indexRoom = atMost(int64_t(units) * kIndicesPerUnit, kMaxBatchVertices / 2 * 3);
    Picture::ShapeBuilder builder(vertexRoom, indexRoom);
    CellGeometry::Mesh mesh;
    int32_t chunks = 0;
    const auto flush = [&]() {
        // Keeps an empty chunk from reaching the sink or the count.
        if (builder.vertexCount() == 0) {
            return;
        }
        builder.bake(mLights);
        sink.take(builder);
        builder.clear();
        ++chunks;
    };
    for (int32_t x = 0; x < width(); ++x) {
        for (int32_t y = 0; y < height(); ++y) {
            const MapCell& c = *mCells.element(x, y);
            if (!c.chip) {
                continue;
            }
            mesh.vertexCount = 0;
            mesh.indexCount = 0;
            if (chip && c.chip == chip) {
                CellGeometry::addFloor(c, mesh);
            }
            if (wall && c.wallRecord() == wall) {
                CellGeometry::addSides(c, mesh);
            }
            if (mesh.vertexCount == 0) {
                continue;
            }
            // Tested before appending, so that a cell that does not fit starts the next chunk
            // instead of being split.
            if (mesh.vertexCount > builder.vertexCapacity() - builder.vertexCount() ||
                mesh.indexCount > builder.indexCapacity() - builder.indexCount()) {
                flush();
            }
            builder.append(mesh.vertices, mesh.vertexCount, mesh.indices, mesh.indexCount);
        }
    }
    // The last chunk is still in the builder when the loops end.
    flush();
    return chunks;
}

bool MapTerrain::buildPiece(const Database::Chip* chip, const Database::Wall* wall, List<Picture::Batch>& batches)
{
    // Unused records leave here before their texture is asked for. With both records null the
    // count is 0, so the wall is not dereferenced below.
    if ((chip && !chip->texture) || (wall && !wall->texture) ||
        pieceUnits(chip, wall) == 0) {
        return false;
    }
    BatchSink sink(chip ? &chip->texture->texture() : &wall->texture->texture(), batches);
    return collectPiece(chip, wall, sink) > 0;
}

bool MapTerrain::addPieces(const Database::Chip* chip, const Database::Wall* wall)
{
    List<Picture::Batch> batches;
    if (!buildPiece(chip, wall, batches)) {
        return false;
    }
    // A floor piece takes its material and animation from the wall record its chip names; without
    // one it keeps the piece's defaults.
    const Database::Wall* record = chip ? chip->wall : wall;
    // One record can give several batches, and each becomes a piece of its own, in the order
    // built.
    while (batches.first()) {
        TerrainPiece* piece = mPieces.addNew();
        piece->batch.reset(batches.takeAt(0));
        if (record) {
            piece->state.compose(record->material);
            piece->animation = record->animation.get();
        }
    }
    return true;
}

bool MapTerrain::buildNextPiece()
{
    const Database::MapPictures& tables = Database::instance()->mapPictures();
    while (mNextChip < tables.chipCount()) {
        const Database::Chip* chip = tables.chip(mNextChip);
        // Moved on before building, so a record that yields nothing is not tried again.
        ++mNextChip;
        if (addPieces(chip, nullptr)) {
            return true;
        }
    }
    while (mNextWall < tables.wallCount()) {
        const Database::Wall* wall = tables.wall(mNextWall);
        ++mNextWall;
        if (addPieces(nullptr, wall)) {
            return true;
        }
    }
    return false;
}

bool MapTerrain::buildStep()
{
    // True means finished: with three records that yield pieces, three calls return false and the
    // fourth returns true.
    return !buildNextPiece();
}
