#pragma once

#include "picture/color/Color.h"
#include "picture/shape/ShapeBuilder.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class MapCell;

// The floor and side geometry of one cell and the corner operations it is
// made from. Corner indices are taken modulo 4.
namespace CellGeometry {

// The most one cell adds to a piece: a cylinder's eight side quads.
constexpr int32_t kMaxVertices = 32;
constexpr int32_t kMaxIndices = 48;

// One cell's contribution, with indices from its own first vertex.
struct Mesh {
    Picture::ShapeBuilder::Vertex vertices[kMaxVertices];
    int32_t indices[kMaxIndices];
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
};

// The floor of a cell (none for a wall block).
void addFloor(const MapCell& cell, Mesh& mesh);
// The sides a cell shows toward lower, missing or different neighbours.
void addSides(const MapCell& cell, Mesh& mesh);

// Where a side below corner k ends: 16 units under the ground, or a
// 48-unit slab under a floating chip; a cylinder's sides hang from its
// centre.
Tarvik::Math::Vector3 wallBottom(const MapCell& cell, int32_t k);
Tarvik::Math::Vector3 cornerNormal(const MapCell& cell, int32_t k);
// The mean height of corner k over the cells that share it.
float averageCornerHeight(const MapCell& cell, int32_t k);
// +1 when corner k stands above its neighbours' mean (by more than -4, or 0
// on a section chip), -1 below, 0 level.
int32_t cornerRelief(const MapCell& cell, int32_t k);
// Toward the cells around corner k that stand at least as high; normalised,
// or zero.
Tarvik::Math::Vector2 cornerSlope(const MapCell& cell, int32_t k);
Color cornerColor(const MapCell& cell, int32_t k);

} // namespace CellGeometry
