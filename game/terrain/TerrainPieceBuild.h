#pragma once

#include "picture/shape/ShapeBuilder.h"
#include "terrain/CellGeometry.h"
#include "terrain/MapTerrain.h"

#include <cstdint>

// The geometry of one piece (the floors of one chip or the sides of one wall
// record) built a share at a time: each advance adds the lit cells of at most
// a budget of units and hands every chunk that is full, and the last one, to
// the sink. A piece built in many shares gives the same chunks as one built
// whole. Lives no longer than its terrain, whose cells must not change
// meanwhile.
class TerrainPieceBuild {
public:
    TerrainPieceBuild(const MapTerrain& terrain, const Database::Chip* chip, const Database::Wall* wall);
    TerrainPieceBuild(const TerrainPieceBuild&) = delete;
    TerrainPieceBuild& operator=(const TerrainPieceBuild&) = delete;

    // The units of the cells added; the share can pass the budget by one
    // cell. At least one cell is taken while any is left.
    int32_t advance(int32_t budget, MapTerrain::PieceSink& sink);
    // Every cell has been visited and the last chunk handed over.
    bool done() const { return mDone; }
    int32_t chunks() const { return mChunks; }
    const Database::Chip* chip() const { return mChip; }
    const Database::Wall* wall() const { return mWall; }

private:
    void flush(MapTerrain::PieceSink& sink);

    const MapTerrain& mTerrain;
    const Database::Chip* mChip;
    const Database::Wall* mWall;
    Picture::ShapeBuilder mBuilder;
    CellGeometry::Mesh mMesh;
    // The next cell, counted x then y.
    int32_t mNext = 0;
    int32_t mChunks = 0;
    bool mDone = false;
};
