#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/containers/List.h"
#include "foundation/text/LineBound.h"
#include "picture/scene/SceneTerrain.h"
#include "picture/shape/BakedLight.h"
#include "terrain/MapCell.h"
#include "terrain/TerrainPiece.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Color;
class FmfFile;

namespace Picture {
class ShapeBuilder;
}
class TerrainPieceBuild;

// The ground of a field map: cells read from the six layers of a ".fmf"
// file (floor chip, shape, height, object, cell number, baked light), the
// object models placed on them and the map's baked lights. The floor and
// wall geometry is built afterwards, one piece per build step, by the map
// build queue; until it is complete the terrain draws what is built so far.
//
// Cell (x, y) reads the file at column x and row height - 1 - y: the file's
// first row is the map's top edge. The field site holds one; scene sets hold
// theirs as scene terrains. Main thread only.
class MapTerrain : public SceneTerrain {
public:
    // The layers of a field map.
    enum Layer { kChipLayer, kShapeLayer, kHeightLayer, kObjectLayer, kNumberLayer, kLightLayer, kLayerCount };
    // The chip-layer value of a cell without ground.
    static constexpr int32_t kNoChip = 255;

    // Where a piece's geometry goes, one batch-sized chunk at a time.
    class PieceSink {
    public:
        virtual ~PieceSink() = default;
        virtual void take(Picture::ShapeBuilder& chunk) = 0;
    };

    // No batch may index more vertices than 16 bits reach.
    static constexpr int32_t kMaxBatchVertices = 65536;
    // The units of cells one build step adds at most (a cell's floor is 1,
    // its sides 3), so that no step of a large map takes more than a small
    // share of a frame.
    static constexpr int32_t kStepUnits = 2048;

    // Out of line, like the destructor, where the piece build is a complete
    // type.
    MapTerrain();
    // Cleared, then out of the build queue.
    ~MapTerrain() override;
    MapTerrain(const MapTerrain&) = delete;
    MapTerrain& operator=(const MapTerrain&) = delete;

    // The object of an object-layer cell value: its number in the object
    // list and its quarter turns; false for 255, the cell without an object.
    static bool objectOf(int32_t value, int32_t& number, int32_t& turns);

    // Opens path + ".fmf" with its six layers and builds the cells.
    void load(const char* path) override;
    // Cells, objects and lights from the map; the geometry build restarts
    // from its first piece and the terrain joins the build queue. The
    // source names the map in the log.
    void build(const FmfFile& file, const char* source = "the field map");
    void clear();

    int32_t width() const { return mCells.width(); }
    int32_t height() const { return mCells.height(); }
    // Null outside the map.
    MapCell* cell(int32_t x, int32_t y);
    const MapCell* cell(int32_t x, int32_t y) const;
    // The first cell with that number, x before y; null when none.
    MapCell* findCell(int32_t number);
    // The baked lights' colour at a point, never below 0.2 in red, green
    // and blue.
    void lightAt(const Tarvik::Math::Vector3& position, Color& out) const;
    const Picture::BakedLightSet& lights() const { return mLights; }

    // Builds on the next piece that has geometry, at most kStepUnits of its
    // cells; false once every chip and every wall record has been visited.
    bool buildNextPiece();
    // True when there was nothing left to build: the terrain is complete.
    bool buildStep();
    // The batches of the floors of one chip or the sides of one wall record
    // (exactly one of the two is given), appended to batches. More than one
    // only where a piece passes what 16-bit indices reach. False when
    // nothing was made: no texture, or no cell uses the record.
    bool buildPiece(const Database::Chip* chip, const Database::Wall* wall, List<Picture::Batch>& batches);
    // The same geometry, lit, handed to a sink in chunks; the number of
    // chunks.
    int32_t collectPiece(const Database::Chip* chip, const Database::Wall* wall, PieceSink& sink) const;
    // Units of a piece: each cell of the chip counts 1, each cell whose
    // chip's wall is the wall counts 3 (its sides).
    int32_t pieceUnits(const Database::Chip* chip, const Database::Wall* wall) const;

    // The field's drawing: pieces, then objects, those marked near-only
    // only within 256 units of the camera's target.
    void draw(float time) const;
    // Inside a scene set: every state combined with the parent's, and no
    // distance test.
    void drawWith(const Picture::DrawState& parent, float time) override;
    // Whether an object stands within 256 units of the camera's target.
    static bool isNearTarget(const TerrainObject& object);

    const List<TerrainPiece>& pieces() const { return mPieces; }
    const List<TerrainObject>& objects() const { return mObjects; }
    int32_t nextChip() const { return mNextChip; }
    int32_t nextWall() const { return mNextWall; }

private:
    // A code past the object table is logged under the map's bound.
    void placeObject(int32_t x, int32_t y, int32_t value, LineBound& lines);
    void smooth(const FmfFile& file);
    // A texture, and a cell that uses the record.
    bool hasGeometry(const Database::Chip* chip, const Database::Wall* wall) const;
    // Starts the build of the next record with geometry; false when none is left.
    bool beginNextPiece();
    // Appends one piece per batch of the finished build; false when it made none.
    bool finishPiece();
    void drawPiece(const TerrainPiece& piece, const Picture::DrawState& state, float time) const;
    void drawObject(const TerrainObject& object, const Picture::DrawState& state, float time) const;

    List<TerrainPiece> mPieces;
    List<TerrainObject> mObjects;
    Array2D<MapCell> mCells;
    Picture::BakedLightSet mLights;
    int32_t mNextChip = 0;
    int32_t mNextWall = 0;
    // The piece being built over several steps, and the batches it has made.
    AutoPtr<TerrainPieceBuild> mBuild;
    List<Picture::Batch> mBuildBatches;
};
