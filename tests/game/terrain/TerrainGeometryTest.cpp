#include "TerrainFixture.h"

#include "terrain/TerrainPieceBuild.h"

#include "picture/draw/DrawState.h"
#include "picture/manager/Manager.h"
#include "picture/shape/ShapeBuilder.h"

#include <cstring>
#include <vector>

using namespace TerrainFixtures;
using Picture::ShapeBuilder;
using Tarvik::Math::Vector3;

namespace {

// The chunks of one piece as the terrain hands them over.
class Chunks : public MapTerrain::PieceSink {
public:
    struct Chunk {
        std::vector<ShapeBuilder::Vertex> vertices;
        std::vector<int32_t> indices;
    };

    void take(ShapeBuilder& builder) override
    {
        Chunk& chunk = chunks.emplace_back();
        for (int32_t i = 0; i < builder.vertexCount(); ++i) {
            chunk.vertices.push_back(builder.vertex(i));
        }
        for (int32_t i = 0; i < builder.indexCount(); ++i) {
            chunk.indices.push_back(builder.index(i));
        }
    }

    std::vector<Chunk> chunks;
};

// A side quad of a wall piece: where the middle of its top edge lies and
// which way it faces.
struct Side {
    float x, y;
    int32_t facing; // 0 +y, 1 +x, 2 -y, 3 -x
    const ShapeBuilder::Vertex* v;
};

std::vector<Side> sidesOf(const Chunks::Chunk& chunk)
{
    std::vector<Side> sides;
    for (std::size_t i = 0; i + 3 < chunk.vertices.size(); i += 4) {
        const ShapeBuilder::Vertex* v = &chunk.vertices[i];
        const Vector3& n = v[0].normal;
        const int32_t facing = n.y > 0.5f ? 0 : n.x > 0.5f ? 1 : n.y < -0.5f ? 2 : 3;
        sides.push_back({(v[0].position.x + v[1].position.x) / 2, (v[0].position.y + v[1].position.y) / 2, facing, v});
    }
    return sides;
}

// The side of a cell facing f, or null.
const Side* sideOf(const std::vector<Side>& sides, const MapCell& cell, int32_t f)
{
    static const float dx[4] = {0, 24, 0, -24};
    static const float dy[4] = {24, 0, -24, 0};
    const Vector3 c = cell.centre();
    for (const Side& s : sides) {
        if (s.facing == f && std::abs(s.x - (c.x + dx[f])) < 1e-3f && std::abs(s.y - (c.y + dy[f])) < 1e-3f) {
            return &s;
        }
    }
    return nullptr;
}

void expectNear(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

class TerrainGeometry : public TerrainTest {
protected:
    Chunks collect(const Database::Chip* chip, const Database::Wall* wall)
    {
        Chunks chunks;
        mTerrain->collectPiece(chip, wall, chunks);
        return chunks;
    }

    std::vector<Side> sides(const char* wallName)
    {
        Chunks chunks = collect(nullptr, wall(wallName));
        mSideChunks.push_back(chunks);
        return chunks.chunks.empty() ? std::vector<Side>() : sidesOf(mSideChunks.back().chunks[0]);
    }

    std::vector<Chunks> mSideChunks;
};

TEST_F(TerrainGeometry, AFlatSquareHasNineFloorQuadsAndSidesOnlyAtItsEdge)
{
    MapTerrain& terrain = loadMap(mapSource(3, 3, {}));
    const Chunks floor = collect(chip(kGrass), nullptr);
    ASSERT_EQ(floor.chunks.size(), 1u);
    const Chunks::Chunk& f = floor.chunks[0];
    ASSERT_EQ(f.vertices.size(), 36u);
    ASSERT_EQ(f.indices.size(), 54u);
    EXPECT_EQ(std::vector<int32_t>(f.indices.begin(), f.indices.begin() + 6), (std::vector<int32_t>{0, 2, 1, 0, 3, 2}));
    // Cells go x then y: cell (0, 2) is the third quad. Its corner 0 takes
    // the texture 32 texels per cell, running on from cell to cell.
    const ShapeBuilder::Vertex* q = &f.vertices[2 * 4];
    expectNear(q[0].position, -96.f, 48.f, 0.f);
    EXPECT_FLOAT_EQ(q[0].uv.x, 0.f);
    EXPECT_FLOAT_EQ(q[0].uv.y, -64.f);
    EXPECT_FLOAT_EQ(q[2].uv.x, 32.f);
    EXPECT_FLOAT_EQ(q[2].uv.y, -32.f);
    for (const ShapeBuilder::Vertex& v : f.vertices) {
        EXPECT_EQ(v.color.toARGB(), 0xffffffffu);
    }
    // Inside, the floor faces up; at the map's edge it rolls off outward.
    for (int32_t k = 0; k < 4; ++k) {
        expectNear(f.vertices[4 * 4 + k].normal, 0.f, 0.f, 1.f);
    }
    Vector3 rollOff(-0.70710678f, -0.70710678f, 1.f);
    rollOff.normalize();
    expectNear(f.vertices[3].normal, rollOff.x, rollOff.y, rollOff.z);

    const std::vector<Side> edge = sides("土");
    ASSERT_EQ(edge.size(), 12u) << "three cells on each of four edges";
    EXPECT_TRUE(sides("石").empty());
    const Side* top = sideOf(edge, *terrain.cell(0, 2), 0);
    ASSERT_NE(top, nullptr);
    // Top edge from corner 0 to corner 1, then down to -16 under corner 1
    // and corner 0; w = 32 x (0 - x + y).
    expectNear(top->v[0].position, -96.f, 48.f, 0.f);
    expectNear(top->v[1].position, -48.f, 48.f, 0.f);
    expectNear(top->v[2].position, -48.f, 48.f, -16.f);
    expectNear(top->v[3].position, -96.f, 48.f, -16.f);
    const float uv[4][2] = {{96.f, 0.f}, {64.f, 0.f}, {64.f, 16.f * 32.f / 48.f}, {96.f, 16.f * 32.f / 48.f}};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(top->v[k].uv.x, uv[k][0]);
        EXPECT_FLOAT_EQ(top->v[k].uv.y, uv[k][1]);
    }
    EXPECT_EQ(top->v[0].color.toARGB(), 0xffffffffu);
    EXPECT_EQ(top->v[2].color.toARGB(), 0xff404040u) << "the wall's bottom colour";
    expectNear(top->v[0].normal, 0.f, 1.f, 0.f);
    expectNear(top->v[3].normal, 0.f, 0.f, -1.f);
    const std::vector<int32_t>& indices = mSideChunks[0].chunks[0].indices;
    EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.begin() + 6), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    for (int32_t f = 0; f < 4; ++f) {
        EXPECT_EQ(sideOf(edge, *terrain.cell(1, 1), f), nullptr) << "inner edges need no side";
    }
}

TEST_F(TerrainGeometry, ADropGetsASideOnTheHighCellOnly)
{
    MapTerrain& terrain = loadMap(mapSource(3, 1, {{2, "1 . .\n"}}));
    const std::vector<Side> all = sides("土");
    const Side* drop = sideOf(all, *terrain.cell(0, 0), 1);
    ASSERT_NE(drop, nullptr);
    EXPECT_FLOAT_EQ(drop->v[0].position.z, 20.f);
    EXPECT_FLOAT_EQ(drop->v[2].position.z, -16.f);
    EXPECT_EQ(sideOf(all, *terrain.cell(1, 0), 3), nullptr);
    EXPECT_EQ(sideOf(all, *terrain.cell(1, 0), 1), nullptr) << "equal flat cells";
    EXPECT_EQ(sideOf(all, *terrain.cell(2, 0), 3), nullptr);
}

TEST_F(TerrainGeometry, WaterAndDryCellsInBothDirections)
{
    struct Case {
        const char* heights; // layer 2 of dry (x 0), water (x 1)
        bool drySide;        // the dry cell's side toward the water
        bool waterSide;      // the water cell's side toward the dry cell
    } cases[] = {
        {". .\n", true, false},
        {"1 .\n", true, false},
        {". 1\n", true, true},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heights);
        const std::string name = "water" + std::to_string(n++);
        MapTerrain& terrain = loadMap(mapSource(2, 1, {{0, "0 2\n"}, {2, c.heights}}), name.c_str());
        const std::vector<Side> all = sides("土");
        EXPECT_EQ(sideOf(all, *terrain.cell(0, 0), 1) != nullptr, c.drySide);
        EXPECT_EQ(sideOf(all, *terrain.cell(1, 0), 3) != nullptr, c.waterSide);
    }
}

TEST_F(TerrainGeometry, AFloatingChipIsASlabAndItsNeighboursShowTheirSides)
{
    MapTerrain& terrain = loadMap(mapSource(3, 1, {{0, "0 5 0\n"}, {2, ". 1 .\n"}}));
    const std::vector<Side> slab = sides("石");
    // Its edges at the map's border reach 48 below its top, grey at the foot.
    const Side* north = sideOf(slab, *terrain.cell(1, 0), 0);
    ASSERT_NE(north, nullptr);
    EXPECT_FLOAT_EQ(north->v[0].position.z, 20.f);
    EXPECT_FLOAT_EQ(north->v[2].position.z, -28.f);
    EXPECT_EQ(north->v[2].color.toARGB(), 0xff808080u);
    const std::vector<Side> ground = sides("土");
    const Side* under = sideOf(ground, *terrain.cell(2, 0), 3);
    ASSERT_NE(under, nullptr) << "a cell beside a floating chip shows its side";
    EXPECT_FLOAT_EQ(under->v[2].position.z, -16.f);
}

TEST_F(TerrainGeometry, ACylinderIsAnOctagonWithOctagonalSides)
{
    MapTerrain& terrain = loadMap(mapSource(1, 1, {{0, "4\n"}, {2, "2\n"}}));
    const Vector3 centre = terrain.cell(0, 0)->centre();
    const Chunks floor = collect(chip(kPillar), nullptr);
    ASSERT_EQ(floor.chunks.size(), 1u);
    const Chunks::Chunk& f = floor.chunks[0];
    ASSERT_EQ(f.vertices.size(), 24u);
    ASSERT_EQ(f.indices.size(), 24u);
    for (std::size_t t = 0; t < 8; ++t) {
        const ShapeBuilder::Vertex* v = &f.vertices[3 * t];
        expectNear(v[0].position, centre.x, centre.y, 40.f);
        EXPECT_FLOAT_EQ(v[0].uv.x, 16.f);
        EXPECT_FLOAT_EQ(v[0].uv.y, 32.f);
        for (int32_t k = 1; k < 3; ++k) {
            const float dx = v[k].position.x - centre.x;
            const float dy = v[k].position.y - centre.y;
            EXPECT_NEAR(dx * dx + dy * dy, 24.f * 24.f, 1e-2f);
            EXPECT_FLOAT_EQ(v[k].position.z, 40.f);
        }
        EXPECT_NEAR(v[2].normal.x, Tarvik::Math::cos(45.f * float(t + 1)), 1e-5f);
    }
    const Chunks side = collect(nullptr, wall("石"));
    ASSERT_EQ(side.chunks.size(), 1u);
    ASSERT_EQ(side.chunks[0].vertices.size(), 32u);
    ASSERT_EQ(side.chunks[0].indices.size(), 48u);
    const ShapeBuilder::Vertex* q = &side.chunks[0].vertices[0];
    EXPECT_FLOAT_EQ(q[0].position.z, 40.f);
    EXPECT_FLOAT_EQ(q[2].position.z, -16.f);
    EXPECT_FLOAT_EQ(q[2].uv.y, 56.f) << "v runs one texel per unit of height";
    EXPECT_EQ(std::vector<int32_t>(side.chunks[0].indices.begin(), side.chunks[0].indices.begin() + 6),
              (std::vector<int32_t>{0, 2, 1, 0, 3, 2}));
}

TEST_F(TerrainGeometry, WallBlocksShowSidesTowardTheGroundButNotAtTheEdge)
{
    MapTerrain& terrain = loadMap(mapSource(2, 1, {{0, "3 0\n"}, {1, "257 .\n"}}));
    EXPECT_TRUE(collect(chip(kTop), nullptr).chunks.empty()) << "a wall block has no floor";
    const std::vector<Side> wallSides = sides("石");
    ASSERT_EQ(wallSides.size(), 1u);
    const Side* face = sideOf(wallSides, *terrain.cell(0, 0), 1);
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->v[0].position.z, 1280.f);
    EXPECT_EQ(face->v[0].color.toARGB(), 0xff202020u) << "the wall's bottom colour at the top";
    EXPECT_EQ(face->v[3].color.toARGB(), 0xffffffffu);
    const std::vector<Side> ground = sides("土");
    EXPECT_NE(sideOf(ground, *terrain.cell(1, 0), 3), nullptr) << "the ground meets a wall block";
    EXPECT_EQ(ground.size(), 4u);
}

TEST_F(TerrainGeometry, CornersOfARaisedCellAndItsNeighbours)
{
    MapTerrain& terrain = loadMap(mapSource(3, 3, {{2, ". . .\n. 1 .\n. . .\n"}}));
    const Chunks floor = collect(chip(kGrass), nullptr);
    ASSERT_EQ(floor.chunks.size(), 1u);
    // Cell (1, 1) is the fifth quad; its corner 0 leans away from the cells
    // that do not reach its height.
    const ShapeBuilder::Vertex* raised = &floor.chunks[0].vertices[4 * 4];
    Vector3 lean(-0.70710678f, 0.70710678f, 1.f);
    lean.normalize();
    expectNear(raised[0].normal, lean.x, lean.y, lean.z);
    EXPECT_EQ(raised[0].color.toARGB(), 0xffffffffu);
    // Cell (0, 0)'s corner 1 lies under the raised cell's corner 3: grey.
    const ShapeBuilder::Vertex* low = &floor.chunks[0].vertices[0];
    EXPECT_EQ(low[1].color.toARGB(), 0xff808080u);
    EXPECT_EQ(low[3].color.toARGB(), 0xffffffffu);
    (void)terrain;

    // Water raised the same way lies flat: its surface does not lean.
    loadMap(mapSource(3, 3, {{0, "0 0 0\n0 2 0\n0 0 0\n"}, {2, ". . .\n. 1 .\n. . .\n"}}), "pond");
    const Chunks pond = collect(chip(kWater), nullptr);
    ASSERT_EQ(pond.chunks.size(), 1u);
    ASSERT_EQ(pond.chunks[0].vertices.size(), 4u);
    for (const ShapeBuilder::Vertex& v : pond.chunks[0].vertices) {
        expectNear(v.normal, 0.f, 0.f, 1.f);
        EXPECT_EQ(v.color.toARGB(), 0xffffffffu);
    }
}

// Section chips (S) stay dark, the wall's bottom colour, wherever they
// neither rise above the corner's other cells nor meet a cell of another
// kind at its height; and at the map's edge their sides carry the floor's
// corner colours. The strip: S, S, grass, S raised one step, grass raised
// two.
TEST_F(TerrainGeometry, SectionFloorsAreDarkUnlessTheyRiseOrMeetAnotherKind)
{
    constexpr uint32_t B = 0xff202020u; // the bottom of the section's wall 石
    constexpr uint32_t W = 0xffffffffu;
    constexpr uint32_t G = 0xff808080u;
    MapTerrain& terrain = loadMap(mapSource(5, 1, {{0, "3 3 0 3 0\n"}, {2, ". . . 1 2\n"}}));
    struct Case {
        int32_t x;
        uint32_t corners[4];
        const char* why;
    };
    const Case cases[] = {
        {0, {B, B, B, B}, "flat among sections and the map's edge"},
        {1, {B, W, W, B}, "the grass at its height on the right"},
        {2, {W, G, G, W}, "grass below the raised section"},
        {3, {W, B, B, W}, "above the grass on the left, below it on the right"},
        {4, {W, W, W, W}, "grass above its neighbour and alone at the edge"},
    };
    const Chunks sections = collect(chip(kTop), nullptr);
    const Chunks grass = collect(chip(kGrass), nullptr);
    ASSERT_EQ(sections.chunks.size(), 1u);
    ASSERT_EQ(grass.chunks.size(), 1u);
    ASSERT_EQ(sections.chunks[0].vertices.size(), 3u * 4u);
    ASSERT_EQ(grass.chunks[0].vertices.size(), 2u * 4u);
    int32_t nth[2] = {0, 0};
    for (const Case& c : cases) {
        const bool section = terrain.cell(c.x, 0)->isSection();
        const Chunks::Chunk& chunk = section ? sections.chunks[0] : grass.chunks[0];
        const ShapeBuilder::Vertex* quad = &chunk.vertices[4 * nth[section ? 0 : 1]++];
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(quad[k].color.toARGB(), c.corners[k]) << "cell " << c.x << " corner " << k << ": " << c.why;
        }
    }

    // A side's top takes the floor's colours at the map's edge only, corner f
    // then f + 1; the foot is the wall's bottom colour.
    const std::vector<Side> walls = sides("石");
    struct Top {
        int32_t x, f;
        uint32_t top0, top1;
    };
    const Top tops[] = {
        {0, 3, B, B}, {0, 0, B, B}, {1, 0, B, W}, {1, 2, W, B}, {3, 0, W, B}, {3, 2, B, W},
        {3, 3, W, W}, // toward the lower grass: not the edge
    };
    for (const Top& t : tops) {
        const Side* side = sideOf(walls, *terrain.cell(t.x, 0), t.f);
        ASSERT_NE(side, nullptr) << "cell " << t.x << " side " << t.f;
        EXPECT_EQ(side->v[0].color.toARGB(), t.top0) << "cell " << t.x << " side " << t.f;
        EXPECT_EQ(side->v[1].color.toARGB(), t.top1) << "cell " << t.x << " side " << t.f;
        EXPECT_EQ(side->v[2].color.toARGB(), B);
        EXPECT_EQ(side->v[3].color.toARGB(), B);
    }
    EXPECT_EQ(sideOf(walls, *terrain.cell(0, 0), 1), nullptr) << "two sections at one height";
}

// A section chip whose chip names no wall has no bottom colour to take: it
// is black.
TEST_F(TerrainGeometry, ASectionWithoutAWallIsBlack)
{
    startDatabase((std::string(kMapList) + "chip{ x 7; y 0; file cliff; section; }").c_str());
    loadMap(mapSource(2, 1, {{0, "7 7\n"}}));
    const Chunks floor = collect(chip(7), nullptr);
    ASSERT_EQ(floor.chunks.size(), 1u);
    ASSERT_EQ(floor.chunks[0].vertices.size(), 8u);
    for (const ShapeBuilder::Vertex& v : floor.chunks[0].vertices) {
        EXPECT_EQ(v.color.toARGB(), 0xff000000u);
    }
}

TEST_F(TerrainGeometry, BakedLightsDarkenWhatTheyDoNotReach)
{
    MapTerrain& terrain = loadMap(mapSource(9, 1, {{5, "0x000 . . . . . . . .\n"}}));
    const Chunks floor = collect(chip(kGrass), nullptr);
    const ShapeBuilder::Vertex* far = &floor.chunks[0].vertices[8 * 4];
    EXPECT_NEAR(far[0].color.rgb().x, 0.1f, 1e-5f) << "no 0.2 floor in baked colours";
    EXPECT_FLOAT_EQ(far[0].color.alpha(), 1.f);
    const ShapeBuilder::Vertex* near = &floor.chunks[0].vertices[0];
    EXPECT_GT(near[0].color.rgb().x, 0.5f);
    (void)terrain;
}

TEST_F(TerrainGeometry, APiecePastSixteenBitIndicesIsSplitOnWholeCells)
{
    // 70 x 70 floating chips: every cell shows four sides, 16 vertices, and
    // 78 400 in all.
    MapTerrain& terrain = loadMap(mapSource(70, 70, {{0, rows(70, 70, "5")}}));
    EXPECT_EQ(terrain.pieceUnits(nullptr, wall("石")), 3 * 4900);
    const Chunks side = collect(nullptr, wall("石"));
    ASSERT_EQ(side.chunks.size(), 2u);
    EXPECT_EQ(side.chunks[0].vertices.size(), 65536u);
    EXPECT_EQ(side.chunks[1].vertices.size(), 78400u - 65536u);
    for (const Chunks::Chunk& chunk : side.chunks) {
        EXPECT_EQ(chunk.indices.size(), chunk.vertices.size() / 4 * 6);
        for (int32_t i : chunk.indices) {
            ASSERT_LT(i, int32_t(chunk.vertices.size()));
        }
    }
}

TEST_F(TerrainGeometry, APieceBuiltInSharesIsThePieceBuiltWhole)
{
    // 48 x 48 grass cells, more than one step's share, lit in the middle and
    // with a ledge, so that colours and sides vary from cell to cell.
    std::string lights = rows(48, 48);
    lights[2 * (24 * 48 + 24)] = '0';
    std::string heights = rows(48, 48);
    for (int32_t x = 0; x < 48; ++x) {
        heights[2 * (10 * 48 + x)] = '2';
    }
    MapTerrain& terrain = loadMap(mapSource(48, 48, {{2, heights}, {5, lights}}));
    for (const auto& record : {std::make_pair(chip(kGrass), (const Database::Wall*)nullptr),
                               std::make_pair((const Database::Chip*)nullptr, wall("土"))}) {
        const Chunks whole = collect(record.first, record.second);
        Chunks shares;
        TerrainPieceBuild build(terrain, record.first, record.second);
        int32_t steps = 0;
        while (!build.done()) {
            EXPECT_GT(build.advance(1, shares), 0);
            ++steps;
        }
        EXPECT_EQ(steps, 48 * 48);
        ASSERT_EQ(shares.chunks.size(), whole.chunks.size());
        for (std::size_t c = 0; c < whole.chunks.size(); ++c) {
            ASSERT_EQ(shares.chunks[c].vertices.size(), whole.chunks[c].vertices.size());
            EXPECT_EQ(0, std::memcmp(shares.chunks[c].vertices.data(), whole.chunks[c].vertices.data(),
                                     whole.chunks[c].vertices.size() * sizeof(ShapeBuilder::Vertex)));
            EXPECT_EQ(shares.chunks[c].indices, whole.chunks[c].indices);
        }
    }
    const Chunks floor = collect(chip(kGrass), nullptr);
    EXPECT_NE(floor.chunks[0].vertices[0].color.toARGB(), floor.chunks[0].vertices[4 * (24 * 48 + 24)].color.toARGB())
        << "the light reaches only the middle";

    // The queue takes the same pieces a share per step: the floor is not
    // there after the first step, and whole after the second.
    MapBuildQueue::instance()->step();
    EXPECT_EQ(terrain.pieces().count(), 0);
    MapBuildQueue::instance()->step();
    ASSERT_EQ(terrain.pieces().count(), 1);
    EXPECT_EQ(terrain.pieces().first()->batch->geometry.triangleCount,
              static_cast<int32_t>(floor.chunks[0].indices.size() / 3));
    int32_t steps = 2;
    while (MapBuildQueue::instance()->contains(&terrain)) {
        MapBuildQueue::instance()->step();
        ++steps;
    }
    // The sides count 3 units a cell: four shares, and the step that finds
    // the terrain done.
    EXPECT_EQ(steps, 2 + 4 + 1);
    EXPECT_EQ(terrain.pieces().count(), 2);
}

TEST_F(TerrainGeometry, RecordsWithoutATextureOrAnyCellMakeNoPiece)
{
    MapTerrain& terrain = loadMap(mapSource(2, 1, {{0, "6 0\n"}}));
    List<Picture::Batch> batches;
    EXPECT_FALSE(terrain.buildPiece(chip(kBare), nullptr, batches)) << "no texture";
    EXPECT_FALSE(terrain.buildPiece(nullptr, wall("無地"), batches)) << "no texture";
    EXPECT_FALSE(terrain.buildPiece(chip(kSand), nullptr, batches)) << "no cell";
    EXPECT_TRUE(terrain.buildPiece(chip(kGrass), nullptr, batches));
    ASSERT_EQ(batches.count(), 1);
    EXPECT_EQ(batches.first()->geometry.triangleCount, 2);
    EXPECT_EQ(batches.first()->texture, &chip(kGrass)->texture->texture());
}

TEST_F(TerrainGeometry, DrawingShowsPiecesAndNearObjectsOnly)
{
    Picture::Manager* pictures = Picture::Manager::create(800, 600);
    ASSERT_NE(pictures, nullptr);
    // Object 0 stands anywhere; object 1 only near the camera's target.
    setObjects("object{ number 0; file tree; lighting 0; }\nobject{ number 1; file tree; lighting 0; disappear 1; }");
    FakeDocuments::set("src/picture/map/object/tree.txt", "model{ name main; batch{ type cube; size 10; } }");
    // A 12 x 1 strip: the near-only object at the east end, 264 units from
    // the target at the west end's centre.
    MapTerrain& terrain = loadMap(mapSource(12, 1, {{3, "0 . . . . . . . . . . 1\n"}}));
    while (MapBuildQueue::instance()->contains(&terrain)) {
        MapBuildQueue::instance()->step();
    }
    ASSERT_EQ(terrain.pieces().count(), 2);
    pictures->camera().snapNextChange();
    const Vector3 west = terrain.cell(0, 0)->centre();
    pictures->camera().target.setTargetXYZ(west.x, west.y, west.z);
    pictures->beginFrame();
    const auto draws = [&](bool withParent) {
        takeCalls();
        if (withParent) {
            terrain.drawWith(Picture::DrawState(), 0.f);
        } else {
            terrain.draw(0.f);
        }
        pictures->drawLayers();
        int32_t n = 0;
        for (const std::string& call : takeCalls()) {
            n += call.rfind("DrawIndexedPrimitive", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(draws(false), 2 + 1) << "the far near-only object is left out";
    EXPECT_EQ(draws(true), 2 + 2) << "inside a scene set every object is drawn";
    EXPECT_FALSE(MapTerrain::isNearTarget(*terrain.objects().get(1)));
    // Near means within 256 units.
    const Vector3 east = terrain.cell(11, 0)->centre();
    for (const float away : {256.5f, 255.5f}) {
        pictures->camera().snapNextChange();
        pictures->camera().target.setTargetXYZ(east.x - away, east.y, east.z);
        pictures->beginFrame();
        const bool near = away < 256.f;
        EXPECT_EQ(MapTerrain::isNearTarget(*terrain.objects().get(1)), near) << away;
        EXPECT_EQ(draws(false), near ? 2 + 2 : 2 + 1) << away;
    }
    mTerrain.reset();
    Picture::Manager::destroy();
}

} // namespace
