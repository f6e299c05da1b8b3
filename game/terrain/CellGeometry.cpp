/*
 * Builds the vertices and triangles of one map cell: its floor, and the sides that close the drop
 * below its edges. addFloor and addSides append to the caller's Mesh, and a cylinder chip takes a
 * path of its own in both, with eight segments around the centre. Colours and normals come from
 * comparing a corner with the same corner in the cells around it, so the heights of the neighbours
 * must be final before a cell is built.
 */
#include "terrain/CellGeometry.h"

#include "database/MapWall.h"
#include "terrain/MapCell.h"
#include "terrain/MapTerrain.h"

#include "Tarvik/Math/Functions.h"

using Picture::ShapeBuilder;
using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace CellGeometry {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kBlack = 0xFF000000u;
// Texels of a chip texture per cell.
constexpr float kTexels = 32.f;
// The loops below give each segment 45 degrees, and the side's 8 x 4 vertices and 8 x 6 indices
// just fill a Mesh, so this number, that angle and the Mesh's limits change together.
constexpr int32_t kSegments = 8;
// The side f of a cell faces the neighbour at these steps.
constexpr int32_t kSideX[4] = {0, 1, 0, -1};
constexpr int32_t kSideY[4] = {1, 0, -1, 0};
// Toward block cell j of a corner: upper left, upper right, lower right,
// lower left.
constexpr float kSlopeX[4] = {-1.f, 1.f, 1.f, -1.f};
constexpr float kSlopeY[4] = {1.f, 1.f, -1.f, -1.f};

// Opaque black stands in when the cell has no chip or its chip no wall record.
uint32_t bottomOf(const MapCell& cell)
{
    const Database::Wall* wall = cell.wallRecord();
    return wall ? wall->bottom : kBlack;
}

// Hands out the next free vertex. A cylinder's floor takes 24 and its side 32, so the two need
// separate meshes; an ordinary floor with four sides takes 4 + 16 = 20.
ShapeBuilder::Vertex& nextVertex(Mesh& mesh)
{
    return mesh.vertices[mesh.vertexCount++];
}

void setVertex(ShapeBuilder::Vertex& v, float u, float tv, const Vector3& position, const Vector3& normal,
               const Color& color)
{
    v.uv.set(u, tv);
    v.position = position;
    v.normal = normal;
    v.color = color;
}

// The corners a, b and c count from the vertex first. Callers pass them counter-clockwise as seen
// from outside or above; swapping two would turn the face inward.
void addTriangle(Mesh& mesh, int32_t first, int32_t a, int32_t b, int32_t c)
{
    mesh.indices[mesh.indexCount++] = first + a;
    mesh.indices[mesh.indexCount++] = first + b;
    mesh.indices[mesh.indexCount++] = first + c;
}

// The angle is in degrees, with 0 toward +x and 90 toward +y.
Vector3 rim(const Vector3& centre, float angle, float z)
{
    return Vector3(centre.x + MapCell::kHalf * Tarvik::Math::cos(angle),
                   centre.y + MapCell::kHalf * Tarvik::Math::sin(angle), z);
}

void addCylinderFloor(const MapCell& cell, Mesh& mesh)
{
    const Vector3 centre = cell.centre();
    const Color white;
    for (int32_t l = 0; l < kSegments; ++l) {
        const float a0 = 45.f * float(l);
        const float a1 = 45.f * float(l + 1);
        // Each segment brings its own vertices, because a rim point ends one segment at u 32 and
        // begins the next at u 0.
        const int32_t first = mesh.vertexCount;
        setVertex(nextVertex(mesh), 16.f, 32.f, centre, Vector3(0.f, 0.f, 1.f), white);
        // The cosine of 90 degrees leaves the rim normals lying flat and outward, while the
        // centre's points straight up.
        setVertex(nextVertex(mesh), 0.f, 0.f, rim(centre, a0, centre.z),
                  Vector3(Tarvik::Math::cos(a0), Tarvik::Math::sin(a0), Tarvik::Math::cos(90.f)), white);
        setVertex(nextVertex(mesh), kTexels, 0.f, rim(centre, a1, centre.z),
                  Vector3(Tarvik::Math::cos(a1), Tarvik::Math::sin(a1), Tarvik::Math::cos(90.f)), white);
        addTriangle(mesh, first, 0, 1, 2);
    }
}

void addCylinderSide(const MapCell& cell, Mesh& mesh)
{
    const Vector3 centre = cell.centre();
    const float bottom = wallBottom(cell, 0).z;
    // Also the texture's v at the foot, one texel per game unit: a top at 30 over a foot at -16
    // gives 46.
    const float d = centre.z - bottom;
    const Color white;
    const Vector3 down(0.f, 0.f, -1.f);
    for (int32_t l = 0; l < kSegments; ++l) {
        const float a0 = 45.f * float(l);
        const float a1 = 45.f * float(l + 1);
        const Vector3 n0(Tarvik::Math::cos(a0), Tarvik::Math::sin(a0), 0.f);
        const Vector3 n1(Tarvik::Math::cos(a1), Tarvik::Math::sin(a1), 0.f);
        const int32_t first = mesh.vertexCount;
        setVertex(nextVertex(mesh), 0.f, 0.f, rim(centre, a0, centre.z), n0, white);
        setVertex(nextVertex(mesh), kTexels, 0.f, rim(centre, a1, centre.z), n1, white);
        setVertex(nextVertex(mesh), kTexels, d, rim(centre, a1, bottom), down, white);
        setVertex(nextVertex(mesh), 0.f, d, rim(centre, a0, bottom), down, white);
        addTriangle(mesh, first, 0, 2, 1);
        addTriangle(mesh, first, 0, 3, 2);
    }
}

// Whether the side toward the neighbour must be drawn.
bool needsSide(const MapCell& cell, const MapCell* neighbour, int32_t f)
{
    if (!neighbour) {
        return true;
    }
    if (cell.wall != neighbour->wall) {
        return true;
    }
    // Land shows its side against water even at equal height; the water cell does not by this
    // test.
    if (!cell.isWater() && neighbour->isWater()) {
        return true;
    }
    // The neighbour's edge lies below this cell's edge.
    if (neighbour->corner(f - 1).z < cell.corner(f).z || neighbour->corner(f + 2).z < cell.corner(f + 1).z) {
        // Corner f is the neighbour's corner f - 1, and f + 1 its f + 2: on side 1, corners 1 and
        // 2 meet the right-hand cell's corners 0 and 3. A neighbour without a chip has its corners
        // at -1, so it counts as lower than ground at 0.
        return true;
    }
    // A floating neighbour is only a slab, so the side stays visible beneath it even when the
    // edges are level.
    return neighbour->isFloat();
}

void addSide(const MapCell& cell, const MapCell* neighbour, int32_t f, Mesh& mesh)
{
    const Vector3 top0 = cell.corner(f);
    const Vector3 top1 = cell.corner(f + 1);
    const Vector3 bottom0 = wallBottom(cell, f);
    const Vector3 bottom1 = wallBottom(cell, f + 1);

    Color topColor0;
    Color topColor1;
    // At the map's edge a section chip's side starts in the colours of its floor's corners, so
    // that the two meet without a step.
    if (!neighbour && cell.isSection()) {
        topColor0 = cornerColor(cell, f);
        topColor1 = cornerColor(cell, f + 1);
    }
    Color upper0 = topColor0;
    Color upper1 = topColor1;
    Color lower(cell.isFloat() ? kGrey : bottomOf(cell));
    // A wall block is shaded the other way round, with the wall record's colour at its top and the
    // default at its foot.
    if (cell.wall) {
        upper0 = Color(bottomOf(cell));
        upper1 = upper0;
        lower = Color();
    }

    // The side's outward direction at its top, sloping to straight down at
    // its foot. Kept outward on purpose for every side: (0, 1, 0) turned by
    // 90f degrees would face sides 1 and 3 into the cell, lit from behind.
    const Vector3 outward(float(kSideX[f]), float(kSideY[f]), 0.f);
    const Vector3 down(0.f, 0.f, -1.f);
    // The texture runs on along a row of cells. On side 0, cells (2, 0) and (3, 0) get w = -64 and
    // -96; the first ends at -64 on its right, and the second begins at -96 + 32 = -64 on its
    // left.
    const float w = f < 2 ? kTexels * float(f - cell.x + cell.y) : kTexels * float(f + cell.x - cell.y);
    // Two thirds of a texel per unit, the density of the floor, so a side 48 units deep shows 32
    // texels.
    const float scale = kTexels / MapCell::kSize;
    const int32_t first = mesh.vertexCount;
    setVertex(nextVertex(mesh), w + kTexels, 0.f, top0, outward, upper0);
    setVertex(nextVertex(mesh), w, 0.f, top1, outward, upper1);
    setVertex(nextVertex(mesh), w, (top1.z - bottom1.z) * scale, bottom1, down, lower);
    setVertex(nextVertex(mesh), w + kTexels, (top0.z - bottom0.z) * scale, bottom0, down, lower);
    addTriangle(mesh, first, 0, 1, 2);
    addTriangle(mesh, first, 0, 2, 3);
}

} // namespace

void addFloor(const MapCell& cell, Mesh& mesh)
{
    // Tested before the wall mark, so a cylinder chip keeps its round top on a wall block too.
    if (cell.isCylinder()) {
        addCylinderFloor(cell, mesh);
        return;
    }
    if (cell.wall) {
        return;
    }
    // The texture runs on across cells, 32 texels to each.
    const float u = kTexels * float(cell.x);
    // Negative because y grows upward and v downward: cell y = 2 runs from v -64 at its upper edge
    // to -32 at its lower one, where cell 1 begins.
    const float v = -kTexels * float(cell.y);
    const float us[4] = {u, u + kTexels, u + kTexels, u};
    const float vs[4] = {v, v, v + kTexels, v + kTexels};
    const bool water = cell.isWater();
    const int32_t first = mesh.vertexCount;
    for (int32_t k = 0; k < 4; ++k) {
        Vector3 normal = cornerNormal(cell, k);
        if (!water && cornerRelief(cell, k) > 0) {
            // Leans the normal of a raised corner away from the cells that stand as high, toward
            // the drop. With only the two left-hand cells high the slope is (-1, 0), and a flat
            // (0, 0, 1) becomes about (0.71, 0, 0.71).
            const Vector2 slope = cornerSlope(cell, k);
            if (slope.x != 0.f || slope.y != 0.f) {
                normal.x -= slope.x;
                normal.y -= slope.y;
                normal.normalize();
            }
        }
        setVertex(nextVertex(mesh), us[k], vs[k], cell.corner(k), normal, cornerColor(cell, k));
    }
    addTriangle(mesh, first, 0, 2, 1);
    addTriangle(mesh, first, 0, 3, 2);
}

void addSides(const MapCell& cell, Mesh& mesh)
{
    if (cell.isCylinder()) {
        addCylinderSide(cell, mesh);
        return;
    }
    for (int32_t f = 0; f < 4; ++f) {
        const MapCell* neighbour = cell.terrain ? cell.terrain->cell(cell.x + kSideX[f], cell.y + kSideY[f]) : nullptr;
        // A wall block shows no side toward the map's edge or toward a cell without a chip.
        if (cell.wall && !(neighbour && neighbour->hasChip())) {
            continue;
        }
        if (needsSide(cell, neighbour, f)) {
            addSide(cell, neighbour, f, mesh);
        }
    }
}

Vector3 wallBottom(const MapCell& cell, int32_t k)
{
    // A cylinder chip reports its corners at -1, so its real height has to come from the centre.
    Vector3 point = cell.isCylinder() ? cell.centre() : cell.corner(k);
    point.z = cell.isFloat() ? point.z - MapCell::kSize : -16.f;
    return point;
}

Vector3 cornerNormal(const MapCell& cell, int32_t k)
{
    const Vector3 here = cell.corner(k);
    Vector3 back;
    back.setSub(here, cell.corner(k - 1));
    Vector3 ahead;
    ahead.setSub(here, cell.corner(k + 1));
    Vector3 normal;
    // The order of the factors makes the normal point up: for corner 0 of a flat cell, back is (0,
    // 48, 0) and ahead (-48, 0, 0), which gives (0, 0, 2304) before normalising.
    normal.setCross(back, ahead);
    normal.normalize();
    return normal;
}

float averageCornerHeight(const MapCell& cell, int32_t k)
{
    float sum = 0.f;
    int32_t count = 0;
    for (int32_t j = 0; j < 4; ++j) {
        const MapCell::CornerNeighbour n = cell.neighbourAtCorner(k, j);
        // Cells off the map are left out of the mean, but one without a chip counts at -1 and a
        // wall block at 1280.
        if (n.cell) {
            sum += n.cell->corner(n.corner).z;
            ++count;
        }
    }
    // The cell itself is always one of them.
    return count > 0 ? sum / float(count) : cell.corner(k).z;
}

int32_t cornerRelief(const MapCell& cell, int32_t k)
{
    const float d = cell.corner(k).z - averageCornerHeight(cell, k);
    // On an ordinary chip level ground has d = 0, above -4, and so counts as raised; a corner at 0
    // whose fourth cell stands at 20 has d = -5 and counts as sunken.
    const float threshold = cell.isSection() ? 0.f : -4.f;
    if (d > threshold) {
        return 1;
    }
    return d < threshold ? -1 : 0;
}

Vector2 cornerSlope(const MapCell& cell, int32_t k)
{
    const float z = cell.corner(k).z;
    Vector2 slope(0.f, 0.f);
    for (int32_t j = 0; j < 4; ++j) {
        const MapCell::CornerNeighbour n = cell.neighbourAtCorner(k, j);
        // The cell itself passes too, so a corner that stands alone points back into its own cell,
        // while four level cells cancel out to zero.
        if (n.cell && n.cell->corner(n.corner).z >= z) {
            slope += Vector2(kSlopeX[j], kSlopeY[j]);
        }
    }
    if (slope.x != 0.f || slope.y != 0.f) {
        slope.normalize();
    }
    return slope;
}

Color cornerColor(const MapCell& cell, int32_t k)
{
    const int32_t relief = cornerRelief(cell, k);
    if (relief > 0) {
        return Color(kWhite);
    }
    if (!cell.isSection()) {
        return Color(kGrey);
    }
    if (relief == 0) {
        // Level ordinary ground is white, so a level section corner turns white where it touches a
        // cell that is not a section; a cell without a chip counts as such.
        for (int32_t j = 0; j < 4; ++j) {
            const MapCell::CornerNeighbour n = cell.neighbourAtCorner(k, j);
            if (n.cell && !n.cell->isSection()) {
                return Color(kWhite);
            }
        }
    }
    return Color(bottomOf(cell));
}

} // namespace CellGeometry
