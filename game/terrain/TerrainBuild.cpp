/*
 * Turns the cells of a terrain into drawable batches, sorted by floor chip and by wall record. The
 * stepwise path runs from buildStep through buildNextPiece, which picks a record, advances the
 * TerrainPieceBuild kept in mBuild and, once that is done, moves the batches gathered in
 * mBuildBatches into mPieces. buildPiece and collectPiece run the same kind of build in one call
 * for a caller's list or sink and leave that stepwise state alone.
 */
#include "database/MapPictures.h"
#include "terrain/CellGeometry.h"
#include "terrain/MapTerrain.h"
#include "terrain/TerrainPieceBuild.h"

#include "picture/batch/Batch.h"
#include "picture/shape/ShapeBuilder.h"

namespace {

// Makes one batch of each chunk, with the record's texture.
class BatchSink : public MapTerrain::PieceSink {
public:
    BatchSink(Picture::Texture* texture, List<Picture::Batch>& batches) : mTexture(texture), mBatches(batches) {}

    void take(Picture::ShapeBuilder& chunk) override
    {
        Picture::Batch* batch = new Picture::Batch();
        mBatches.add(batch);
        batch->texture = mTexture;
        // The batch has to be filled here: once take returns, the piece build clears the chunk for
        // its next cells.
        batch->buildFromShape(chunk);
    }

private:
    Picture::Texture* mTexture;
    List<Picture::Batch>& mBatches;
};

Picture::Texture* textureOf(const Database::Chip* chip, const Database::Wall* wall)
{
    return chip ? &chip->texture->texture() : &wall->texture->texture();
}

} // namespace

int32_t MapTerrain::pieceUnits(const Database::Chip* chip, const Database::Wall* wall) const
{
    int32_t units = 0;
    for (int32_t i = 0; i < mCells.count(); ++i) {
        const MapCell& c = *mCells.element(i);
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

bool MapTerrain::hasGeometry(const Database::Chip* chip, const Database::Wall* wall) const
{
    // The textures are tested first because textureOf dereferences them unchecked; a record
    // without one also spares the scan of the cells.
    return !(chip && !chip->texture) && !(wall && !wall->texture) && pieceUnits(chip, wall) > 0;
}

int32_t MapTerrain::collectPiece(const Database::Chip* chip, const Database::Wall* wall, PieceSink& sink) const
{
    if (pieceUnits(chip, wall) == 0) {
        return 0;
    }
    TerrainPieceBuild build(*this, chip, wall);
    while (!build.done()) {
        build.advance(0x7fffffff, sink);
    }
    return build.chunks();
}

bool MapTerrain::buildPiece(const Database::Chip* chip, const Database::Wall* wall, List<Picture::Batch>& batches)
{
    if (!hasGeometry(chip, wall)) {
        return false;
    }
    BatchSink sink(textureOf(chip, wall), batches);
    return collectPiece(chip, wall, sink) > 0;
}

bool MapTerrain::beginNextPiece()
{
    const Database::MapPictures& tables = Database::instance()->mapPictures();
    // The index moves on before the test, so a record is passed once whether or not it has
    // geometry. Walls follow after the last chip.
    while (mNextChip < tables.chipCount()) {
        const Database::Chip* chip = tables.chip(mNextChip);
        ++mNextChip;
        if (hasGeometry(chip, nullptr)) {
            mBuild.reset(new TerrainPieceBuild(*this, chip, nullptr));
            return true;
        }
    }
    while (mNextWall < tables.wallCount()) {
        const Database::Wall* wall = tables.wall(mNextWall);
        ++mNextWall;
        if (hasGeometry(nullptr, wall)) {
            mBuild.reset(new TerrainPieceBuild(*this, nullptr, wall));
            return true;
        }
    }
    return false;
}

bool MapTerrain::finishPiece()
{
    // Read before the reset, which destroys the build that names the records. A floor takes the
    // material and animation of its chip's wall; a chip without a wall leaves the piece's state as
    // it was made.
    const Database::Wall* record = mBuild->chip() ? mBuild->chip()->wall : mBuild->wall();
    mBuild.reset();
    if (!mBuildBatches.first()) {
        return false;
    }
    while (mBuildBatches.first()) {
        TerrainPiece* piece = mPieces.addNew();
        piece->batch.reset(mBuildBatches.takeAt(0));
        if (record) {
            piece->state.compose(record->material);
            piece->animation = record->animation.get();
        }
    }
    return true;
}

// A piece larger than one step's share is built over several steps; the
// pieces it makes join the terrain only once it is whole. Records that make
// nothing are passed over in the same step while its share lasts.
bool MapTerrain::buildNextPiece()
{
    int32_t budget = kStepUnits;
    for (;;) {
        if (!mBuild.get() && !beginNextPiece()) {
            return false;
        }
        BatchSink sink(textureOf(mBuild->chip(), mBuild->wall()), mBuildBatches);
        // The budget carries over between records and can go below zero: 682 cells with sides cost
        // 2046, one more makes 2049, and 2048 ends at -1.
        budget -= mBuild->advance(budget, sink);
        if (!mBuild->done() || finishPiece() || budget <= 0) {
            return true;
        }
    }
}

bool MapTerrain::buildStep()
{
    return !buildNextPiece();
}
