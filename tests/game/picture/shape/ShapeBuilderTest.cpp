/*
 * Builds shapes by direct calls and compares the resulting vertices, indices and colours with
 * values worked out by hand. Each test gives a builder a fixed room for vertices and indices, adds
 * or merges pieces, then may transform or colour what the builder holds and reads it back by
 * number. The order in which a piece writes its vertices is therefore part of what is checked. The
 * light tests shade single points first, then send a set of lights through a builder's bake. The
 * omit option is the one piece of global state changed here, and its guard puts it back.
 */
#include "picture/shape/BakedLight.h"
#include "picture/shape/ShapeBuilder.h"

#include "OmitOption.h"

#include <gtest/gtest.h>

using Picture::ShapeBuilder;
using Picture::ShapeParameters;
using Picture::ShapeTransform;
using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace {

// The tolerance is absolute. Near 50, the largest coordinate compared with it, neighbouring floats
// lie about 4e-6 apart, so much larger expected values would leave no room for rounding.
constexpr float kNear = 1e-5f;

void expectVector(const Vector3& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, kNear) << what;
    EXPECT_NEAR(v.y, y, kNear) << what;
    EXPECT_NEAR(v.z, z, kNear) << what;
}

// The expected channels come in the order of Color's own constructor, alpha first, so a colour can
// be copied from a call into its check.
void expectColor(const Color& c, float a, float r, float g, float b, const char* what)
{
    EXPECT_NEAR(c.alpha(), a, kNear) << what;
    EXPECT_NEAR(c.rgb().x, r, kNear) << what;
    EXPECT_NEAR(c.rgb().y, g, kNear) << what;
    EXPECT_NEAR(c.rgb().z, b, kNear) << what;
}

ShapeParameters sized(float x, float y, float z)
{
    ShapeParameters p;
    p.size.set(x, y, z);
    return p;
}

// The corners run counter-clockwise seen from +z: (1,0,0) cross (0,1,0) is (0,0,1), the face
// normal one test relies on.
void addTriangle(ShapeBuilder& builder)
{
    const Vector2 uvs[3] = {Vector2(0.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, 1.f)};
    const Vector3 positions[3] = {Vector3(0.f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f), Vector3(0.f, 1.f, 0.f)};
    builder.setFlatTriangle(uvs, positions);
}

} // namespace

TEST(ShapeBuilderTest, QuadCornersTextureAndNormals)
{
    ShapeBuilder builder(4, 6);
    builder.addQuad(sized(100.f, 50.f, 1.f));
    ASSERT_EQ(builder.vertexCount(), 4);
    ASSERT_EQ(builder.indexCount(), 6);
    // Each row holds x, y, u, v. The size 100 by 50 is centred on the origin, hence 50 and 25, and
    // v grows downwards while y grows upwards.
    const float corners[4][4] = {{-50, 25, 0, 0}, {50, 25, 1, 0}, {50, -25, 1, 1}, {-50, -25, 0, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        const ShapeBuilder::Vertex& v = builder.vertex(i);
        expectVector(v.position, corners[i][0], corners[i][1], 0.f, "corner");
        EXPECT_EQ(v.uv.x, corners[i][2]);
        EXPECT_EQ(v.uv.y, corners[i][3]);
        expectVector(v.normal, 0.f, 0.f, 1.f, "normal");
        expectColor(v.color, 1.f, 1.f, 1.f, 1.f, "a new vertex is white");
    }
    // Both triangles share the diagonal from 0 to 2 and run counter-clockwise seen from +z, in
    // agreement with the normals. For 0, 2, 1 the cross product is (100,-50) x (100,0) = +5000.
    const int32_t indices[6] = {0, 2, 1, 0, 3, 2};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(builder.index(i), indices[i]);
    }
}

TEST(ShapeBuilderTest, MergeMovesTheOtherIndicesPastTheVertices)
{
    ShapeBuilder builder(16, 16);
    addTriangle(builder);
    ShapeBuilder quad(4, 6);
    quad.addQuad(ShapeParameters());
    builder.merge(quad);
    EXPECT_EQ(builder.vertexCount(), 7);
    ASSERT_EQ(builder.indexCount(), 9);
    // The quad's own 0, 2, 1, 0, 3, 2 each grow by the three vertices already present, giving 3,
    // 5, 4, 3, 6, 5.
    const int32_t expected[9] = {0, 1, 2, 3, 5, 4, 3, 6, 5};
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(builder.index(i), expected[i]) << i;
    }
    expectVector(builder.vertex(3).position, -0.5f, 0.5f, 0.f, "copied vertex");
}

TEST(ShapeBuilderTest, PolygonRepeatsItsFirstRimVertex)
{
    ShapeBuilder builder(16, 32);
    builder.addPolygon(sized(10.f, 20.f, 1.f), 6);
    // One centre, six rim vertices and the repeated first one make 8, and six triangles make 18
    // indices. The repeat lies where vertex 1 does but has u = 1, so the last triangle can end at
    // the texture's far edge.
    EXPECT_EQ(builder.vertexCount(), 8);
    EXPECT_EQ(builder.indexCount(), 18);
    expectVector(builder.vertex(0).position, 0.f, 0.f, 0.f, "centre");
    expectVector(builder.vertex(1).position, 5.f, 0.f, 0.f, "first rim vertex");
    expectVector(builder.vertex(7).position, 5.f, 0.f, 0.f, "last rim vertex");
    EXPECT_EQ(builder.vertex(7).uv.x, 1.f);
    EXPECT_EQ(builder.index(15), 0);
    EXPECT_EQ(builder.index(17), 7);
}

TEST(ShapeBuilderTest, FlatTriangleTakesTheFaceNormalAndSkipsALine)
{
    ShapeBuilder builder(6, 6);
    addTriangle(builder);
    ASSERT_EQ(builder.vertexCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        expectVector(builder.vertex(i).normal, 0.f, 0.f, 1.f, "face normal");
        EXPECT_EQ(builder.index(i), i);
    }
    const Vector2 uvs[3] = {Vector2(0.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, 1.f)};
    const Vector3 line[3] = {Vector3(0.f, 0.f, 0.f), Vector3(1.f, 1.f, 1.f), Vector3(2.f, 2.f, 2.f)};
    // The builder still has room for three vertices and three indices, so the unchanged counts
    // come from the points lying on one line, which has no face normal, and not from a lack of
    // space.
    builder.setFlatTriangle(uvs, line);
    EXPECT_EQ(builder.vertexCount(), 3);
    EXPECT_EQ(builder.indexCount(), 3);
}

TEST(ShapeBuilderTest, LatheCountsAndCreases)
{
    const float radii[2] = {1.f, 1.f};
    const float heights[2] = {1.f, -1.f};
    ShapeBuilder builder(64, 64);
    builder.lathe(radii, heights, nullptr, 2, 8, 0, -1, sized(100.f, 100.f, 100.f));
    // Eight segments need nine columns, as the last repeats the first for the texture: 9 * 2
    // points, and 8 segments * 1 band * 6 indices. Point k of column c is vertex c * 2 + k.
    EXPECT_EQ(builder.vertexCount(), 18);
    EXPECT_EQ(builder.indexCount(), 48);
    // Column 2 is at 90 degrees; the side's normal points out along y.
    expectVector(builder.vertex(2 * 2).position, 0.f, 50.f, 50.f, "column 2 top");
    expectVector(builder.vertex(2 * 2).normal, 0.f, 1.f, 0.f, "column 2 normal");
    EXPECT_EQ(builder.vertex(2 * 2).uv.x, 0.25f);
    EXPECT_EQ(builder.index(0), 0);
    EXPECT_EQ(builder.index(1), 3);
    EXPECT_EQ(builder.index(2), 2);

    // A repeated point makes no faces and shares no normal: a crease.
    const float creaseRadii[4] = {0.f, 1.f, 1.f, 1.f};
    const float creaseHeights[4] = {1.f, 1.f, 1.f, -1.f};
    ShapeBuilder creased(64, 256);
    // The final 2 keeps two of the four segments, so there are three columns of four points. Of
    // the three steps along the profile only two make faces, since points 1 and 2 coincide.
    creased.lathe(creaseRadii, creaseHeights, nullptr, 4, 4, 0, 2, ShapeParameters());
    EXPECT_EQ(creased.vertexCount(), 3 * 4);
    EXPECT_EQ(creased.indexCount(), 2 * 2 * 6);
    expectVector(creased.vertex(1).normal, 0.f, 0.f, 1.f, "cap rim");
    expectVector(creased.vertex(2).normal, 1.f, 0.f, 0.f, "side top");
    // Only the two distinct steps share the texture's height.
    EXPECT_EQ(creased.vertex(2).uv.y, 0.5f);
    // The cap runs from v = 0 to 0.5 and the side from 0.5 to 1; the step of no length between
    // them takes no share.
    EXPECT_EQ(creased.vertex(3).uv.y, 1.f);
}

TEST(ShapeBuilderTest, AutomaticSegmentsAndTheOmitOption)
{
    struct Case {
        float size;
        int32_t segments;
        int32_t omitted;
    };
    // At 100 the option halves 18 to 9, at 10 and 1 the count stays at 6 or above, and at 2000 it
    // is 128 either way. The option is thus not a plain halving of the final count.
    const Case cases[] = {{100.f, 18, 9}, {10.f, 7, 6}, {1.f, 6, 6}, {2000.f, 128, 128}};
    for (const Case& c : cases) {
        const ShapeParameters p = sized(c.size, c.size, 1.f);
        {
            OmitOption omit(false);
            EXPECT_EQ(ShapeBuilder::autoSegments(p), c.segments) << c.size;
        }
        OmitOption omit(true);
        EXPECT_EQ(ShapeBuilder::autoSegments(p), c.omitted) << c.size;
    }
}

TEST(ShapeBuilderTest, TransformScalesThenTurnsThenMovesAndCanReverse)
{
    for (bool reverse : {false, true}) {
        ShapeBuilder builder(3, 3);
        const Vector2 uvs[3] = {Vector2(0.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, 1.f)};
        const Vector3 positions[3] = {Vector3(0.f, 1.f, 0.f), Vector3(-1.f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f)};
        // The second normal has length 2 on purpose: it must come out with length 1, which a mere
        // rotation would not give.
        const Vector3 normals[3] = {Vector3(0.f, 0.f, 1.f), Vector3(0.f, 0.f, 2.f), Vector3(0.f, 0.f, 1.f)};
        builder.setTriangle(uvs, positions, normals);
        ShapeTransform transform;
        transform.rotation.set(90.f, 0.f, 0.f);
        transform.reverseNormals = reverse;
        builder.applyTransform(transform);
        // A turn of 90 degrees about x takes +y to +z and +z to -y, so the normals end at -y, or
        // at +y when reversed. Positions are the same in both passes.
        expectVector(builder.vertex(0).position, 0.f, 0.f, 1.f, "turned point");
        expectVector(builder.vertex(0).normal, 0.f, reverse ? 1.f : -1.f, 0.f, "turned normal");
        expectVector(builder.vertex(1).normal, 0.f, reverse ? 1.f : -1.f, 0.f, "normalised");
    }

    ShapeBuilder builder(4, 6);
    builder.addQuad(ShapeParameters());
    ShapeTransform transform;
    // Unequal scales make the order visible. Turned before scaling, the corner would go to (-0.5,
    // -0.5), then (-1, -2), and end at (9, -2).
    transform.scale.set(2.f, 4.f, 1.f);
    transform.rotation.set(0.f, 0.f, 90.f);
    transform.position.set(10.f, 0.f, 0.f);
    transform.color.set(0.5f, 1.f, 0.5f, 0.25f);
    builder.applyTransform(transform);
    // (-0.5, 0.5) scaled to (-1, 2), turned to (-2, -1), moved to (8, -1).
    expectVector(builder.vertex(0).position, 8.f, -1.f, 0.f, "order of the steps");
    expectColor(builder.vertex(0).color, 0.5f, 1.f, 0.5f, 0.25f, "transform colour");
}

TEST(ShapeBuilderTest, LinearGradationRunsAlongItsDirection)
{
    ShapeBuilder builder(4, 6);
    builder.addQuad(sized(10.f, 10.f, 1.f));
    builder.gradateLinear(Color(1.f, 1.f, 0.f, 0.f), Color(0.f, 0.f, 0.f, 1.f), Vector3(1.f, 0.f, 0.f));
    expectColor(builder.vertex(0).color, 1.f, 1.f, 0.f, 0.f, "least far along x");
    expectColor(builder.vertex(1).color, 0.f, 0.f, 0.f, 1.f, "farthest along x");

    // Every vertex projects to one point: all take the first colour.
    ShapeBuilder flat(4, 6);
    flat.addQuad(sized(10.f, 10.f, 1.f));
    // The quad lies in the plane z = 0, so its extent along this direction is zero and gives
    // nothing to divide by.
    flat.gradateLinear(Color(0.5f, 1.f, 1.f, 1.f), Color(0.f, 0.f, 0.f, 0.f), Vector3(0.f, 0.f, 1.f));
    for (int32_t i = 0; i < 4; ++i) {
        expectColor(flat.vertex(i).color, 0.5f, 1.f, 1.f, 1.f, "flat");
    }
}

TEST(ShapeBuilderTest, RadialGradationIsABakedLight)
{
    ShapeBuilder builder(16, 32);
    builder.addPolygon(sized(20.f, 20.f, 1.f), 4);
    builder.gradateRadial(Color(1.f, 0.5f, 0.f, 0.f), Color(1.f, 0.f, 0.f, 1.f), Vector3(0.f, 0.f, 0.f));
    // Above the dim base of a light: (1, 0.1, 0.1, 0.1) plus the lerp.
    expectColor(builder.vertex(0).color, 1.f, 0.6f, 0.1f, 0.1f, "centre");
    // The rim takes the second colour in full; its blue would be 0.1 + 1 and is clamped to 1.
    expectColor(builder.vertex(1).color, 1.f, 0.1f, 0.1f, 1.f, "rim");
}

TEST(ShapeBuilderTest, ABuilderNeverWritesPastItsRoom)
{
    ShapeBuilder builder(6, 6);
    builder.addQuad(ShapeParameters());
    EXPECT_FALSE(builder.overflowed());
    // A second quad would need 8 vertices and 12 indices. It is refused as a whole, so the counts
    // remain those of the first.
    builder.addQuad(ShapeParameters());
    EXPECT_TRUE(builder.overflowed());
    EXPECT_EQ(builder.vertexCount(), 4);
    EXPECT_EQ(builder.indexCount(), 6);

    const float radii[2] = {1.f, 1.f};
    const float heights[2] = {1.f, -1.f};
    // The lathe needs 18 vertices and 48 indices, so the room is one vertex short and nothing at
    // all is written.
    ShapeBuilder small(17, 48);
    small.lathe(radii, heights, nullptr, 2, 8, 0, -1, ShapeParameters());
    EXPECT_TRUE(small.overflowed());
    EXPECT_EQ(small.vertexCount(), 0);

    ShapeBuilder target(6, 6);
    // The source holds 4 vertices and 6 indices, which would fit here. Only its overflow mark
    // makes the merge fail, so a piece that lost geometry cannot pass for a complete one.
    target.merge(builder);
    EXPECT_TRUE(target.overflowed()) << "an overflowed piece spoils what it is merged into";
    EXPECT_EQ(target.vertexCount(), 0);
    target.clear();
    EXPECT_FALSE(target.overflowed());
}

TEST(BakedLightTest, LightShadesFromInnerToOuterColor)
{
    const Picture::BakedLight light(Vector3(0.f, 0.f, 0.f), Color(1.f, 1.f, 0.f, 0.f), Color(0.f, 0.f, 0.f, 1.f),
                                    100.f, 0.5f);
    expectColor(light.shade(Vector3(0.f, 0.f, 0.f)), 1.f, 1.f, 0.f, 0.f, "at the light");
    expectColor(light.shade(Vector3(40.f, 0.f, 0.f)), 1.f, 1.f, 0.f, 0.f, "inside the inner ratio");
    // The inner colour holds up to 100 * 0.5 = 50; from there the blend is (75 - 50) / (100 - 50)
    // = 0.5.
    expectColor(light.shade(Vector3(0.f, 75.f, 0.f)), 0.5f, 0.5f, 0.f, 0.5f, "half way out");
    expectColor(light.shade(Vector3(0.f, 0.f, 100.f)), 0.f, 0.f, 0.f, 1.f, "at the radius");
    expectColor(light.shade(Vector3(0.f, 0.f, 500.f)), 0.f, 0.f, 0.f, 1.f, "beyond");
}

TEST(BakedLightTest, SetAddsLightsTakesShadesAndKeepsTheFloor)
{
    Picture::BakedLightSet set;
    const Color floor(0.f, 0.2f, 0.f, 0.f);
    const Color black(0.f, 0.f, 0.f, 0.f);
    Color out;
    set.shade(out, Vector3(0.f, 0.f, 0.f), floor);
    expectColor(out, 1.f, 1.f, 1.f, 1.f, "no lights: white");

    // With no light in the set, shades are taken from white: 1 - 1 = 0, after which the floor
    // lifts green to 0.2.
    set.addShade(Vector3(0.f, 0.f, 0.f), Color(1.f, 1.f, 1.f, 1.f), black, 10.f, 0.f);
    set.shade(out, Vector3(0.f, 0.f, 0.f), floor);
    expectColor(out, 0.f, 0.2f, 0.f, 0.f, "a full shade, raised to the floor");

    set.clear();
    set.addLight(Vector3(0.f, 0.f, 0.f), black, black, 10.f, 0.f);
    set.shade(out, Vector3(0.f, 0.f, 0.f), black);
    expectColor(out, 1.f, 0.1f, 0.1f, 0.1f, "a black light leaves the dim base");

    set.addLight(Vector3(0.f, 0.f, 0.f), Color(0.f, 1.f, 0.5f, 0.f), black, 10.f, 0.f);
    set.addLight(Vector3(0.f, 0.f, 0.f), Color(0.f, 1.f, 0.5f, 0.f), black, 10.f, 0.f);
    set.addShade(Vector3(0.f, 0.f, 0.f), Color(0.f, 0.5f, 0.f, 0.f), black, 10.f, 0.f);
    // Red goes 0.1 + 1, clamped to 1, stays at 1 after the second light, then loses 0.5. Clamped
    // only at the end it would be 2.1 - 0.5 and come out as 1. Green reaches 0.6, then 1.1,
    // clamped to 1.
    set.shade(out, Vector3(0.f, 0.f, 0.f), black);
    expectColor(out, 1.f, 0.5f, 1.f, 0.1f, "clamped after every light");
}

TEST(BakedLightTest, BakeMultipliesWithAFloorOfNothing)
{
    ShapeBuilder builder(4, 6);
    builder.addQuad(sized(20.f, 20.f, 1.f));
    builder.applyColor(Color(0.5f, 1.f, 1.f, 1.f));
    Picture::BakedLightSet set;
    set.addShade(Vector3(-10.f, 10.f, 0.f), Color(1.f, 1.f, 1.f, 1.f), Color(0.f, 0.f, 0.f, 0.f), 1.f, 0.f);
    builder.bake(set);
    expectColor(builder.vertex(0).color, 0.f, 0.f, 0.f, 0.f, "shaded to nothing");
    // Vertex 2 is about 28 away from a shade of radius 1, where the outer colour of zero takes
    // nothing off, so the applied colour survives.
    expectColor(builder.vertex(2).color, 0.5f, 1.f, 1.f, 1.f, "out of the shade's reach");
}
