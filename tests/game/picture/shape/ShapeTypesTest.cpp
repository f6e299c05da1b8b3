/*
 * Builds each shape type from one fixture document and compares it with a table of recorded
 * results. For each row the test finds the batch of that name, reads it into a fresh builder, and
 * checks counts, index range and bounds. Closed shapes are also checked for faces wound outwards,
 * first by volume and then face by face. Last, the shape is written as OBJ text and its hash
 * compared, which catches changes the coarser checks let through.
 */
#include "ObjWriter.h"

#include "picture/shape/ShapeBuilder.h"

#include "foundation/Nml/Document.h"


#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using Picture::ShapeBuilder;
using Tarvik::Math::Vector3;

namespace {

constexpr int32_t kRoom = ShapeBuilder::kDocumentCapacity;

// The document is parsed once, on the first call, and never deleted, so elements found in it stay
// valid for the whole run. The lambda uses EXPECT because ASSERT returns without a value and would
// not compile in a function returning a pointer.
Nml::Document& fixture()
{
    static Nml::Document* document = [] {
        std::ifstream in(TARVIK_SHAPE_FIXTURE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto* d = new Nml::Document;
        EXPECT_TRUE(d->parse(text.str().c_str(), true));
        return d;
    }();
    return *document;
}

// Folds the text byte by byte into 64 bits; unsigned overflow wraps by definition. Reading bytes
// as unsigned char keeps the result independent of the sign of char. The tabled hashes depend on
// both constants.
uint64_t fnv1a(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Needs at least one vertex, since the search starts from vertex 0.
void bounds(const ShapeBuilder& builder, Vector3& low, Vector3& high)
{
    low = builder.vertex(0).position;
    high = low;
    for (int32_t i = 1; i < builder.vertexCount(); ++i) {
        low.min(builder.vertex(i).position);
        high.max(builder.vertex(i).position);
    }
}

// The argument is a position in the index list, not a face number. The result is not normalised:
// its length is twice the face's area, so it nears zero for a sliver.
Vector3 faceNormal(const ShapeBuilder& builder, int32_t first)
{
    const Vector3& a = builder.vertex(builder.index(first)).position;
    Vector3 ab;
    ab.setSub(builder.vertex(builder.index(first + 1)).position, a);
    Vector3 ac;
    ac.setSub(builder.vertex(builder.index(first + 2)).position, a);
    Vector3 n;
    n.setCross(ab, ac);
    return n;
}

// Six times the enclosed volume, positive when the faces are wound outwards.
double signedVolume(const ShapeBuilder& builder)
{
    // The sum is independent of where the origin lies only for a closed surface, so only closed
    // rows use it. Terms of both signs cancel, hence the double.
    double volume = 0.;
    for (int32_t i = 0; i + 2 < builder.indexCount(); i += 3) {
        const Vector3& a = builder.vertex(builder.index(i)).position;
        const Vector3& b = builder.vertex(builder.index(i + 1)).position;
        const Vector3& c = builder.vertex(builder.index(i + 2)).position;
        Vector3 bc;
        bc.setCross(b, c);
        volume += double(a.dot(bc));
    }
    return volume;
}

struct TypeCase {
    const char* name;
    int32_t vertices;
    int32_t indices;
    float low[3];
    float high[3];
    bool closed;
    uint64_t objHash;
};

// The counts can be derived. The cylinder has 18 segments, so 19 columns * 6 points = 114 and 18 *
// 3 bands * 6 = 324. Its columns stand 20 degrees apart and none falls on 90, so y reaches only 50
// * sin 80 = 49.24 where x reaches 50.
const TypeCase kTypes[] = {
    {"none", 8, 12, {-16, -16, -40}, {16, 16, 40}, false, 0x51cb971c61a2310cull},
    {"cylinder", 114, 324, {-50, -49.24, -40}, {50, 49.24, 40}, true, 0x77bbabd9999a73e5ull},
    {"UFO", 680, 3216, {-64, -63.38, -18.13}, {64, 63.38, 21.33}, false, 0xcba91132a04266ebull},
    {"sphere", 136, 672, {-31.2, -31.2, -32}, {31.2, 31.2, 32}, true, 0xfc2c7e1ba9261af6ull},
    {"cube", 24, 36, {-32, -24, -20}, {32, 24, 20}, true, 0xf3d3cdfebfc96588ull},
    {"dice", 24, 36, {-30, -30, -30}, {30, 30, 30}, true, 0x7d2b0b475e7bdc92ull},
    {"tree", 12, 18, {-32, -55.43, -48}, {32, 55.43, 48}, false, 0xb4abe63bd12966a8ull},
    {"octahedron", 24, 24, {-25, -25, -50}, {25, 25, 50}, true, 0x9102b3c1195bdcabull},
    {"rectPyramid", 16, 18, {-30, -20, 0}, {30, 20, 50}, true, 0x65bce4c5dfe0439full},
    {"torus", 176, 882, {-59.42, -59.85, -14.62}, {60, 59.77, 14.62}, true, 0xcc0296252f6e8294ull},
    {"hole", 76, 324, {-50, -49.24, -30}, {50, 49.24, -7.5}, false, 0x00797dd58d14aa24ull},
    {"triangle", 3, 3, {0, 0, 0}, {40, 40, 10}, false, 0x360014c9650fed00ull},
    {"prism", 72, 72, {-40, -34.64, -20}, {40, 34.64, 20}, true, 0x0cf462db14e025aaull},
    {"gear", 576, 576, {-49.97, -49.97, -10}, {49.97, 49.97, 10}, true, 0x2ab8fd768a337ebdull},
    {"bullet", 144, 660, {-19.23, -19.75, 0}, {20, 19.81, 60}, true, 0x6115683bdcdda190ull},
    {"star", 120, 120, {-40.45, -47.55, -10}, {50, 47.55, 10}, true, 0x69754add434ba7dfull},
    {"bipyramid", 48, 48, {-40, -40, -30}, {40, 40, 30}, true, 0xd4e62e1142eb29b5ull},
    {"solidOfRevolution", 85, 384, {-40, -40, -50}, {40, 40, 50}, true, 0x9781f3880634785cull},
    {"rock", 108, 108, {-29.54, -25.58, -30}, {28.28, 25.58, 30}, true, 0x9eb69223bbe96f65ull},
    {"polygon", 8, 18, {-32, -27.71, 0}, {32, 27.71, 0}, false, 0xa13ba2ce74aee229ull},
    {"belt", 32, 90, {0, -24, 0}, {300, 24, 99.87}, false, 0xf40c7eb4373768f2ull},
    {"doubleSpiral", 50, 144, {-32, -32, -64}, {32, 32, 64}, false, 0x2f16b5efa4070bb2ull},
};

} // namespace

TEST(ShapeTypesTest, EveryTypeOfTheFixtureAsTabled)
{
    // Without this count a row dropped from the table would go unnoticed, as the loop checks only
    // the rows it finds.
    ASSERT_EQ(sizeof(kTypes) / sizeof(kTypes[0]), 22u);
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        const Nml::Element* batch = ShapeDump::findBatch(fixture(), c.name);
        ASSERT_NE(batch, nullptr);
        ShapeBuilder builder(kRoom, kRoom);
        ASSERT_TRUE(builder.read(*batch, "shapes.txt"));
        EXPECT_EQ(builder.vertexCount(), c.vertices);
        EXPECT_EQ(builder.indexCount(), c.indices);
        EXPECT_EQ(builder.indexCount() % 3, 0);
        for (int32_t i = 0; i < builder.indexCount(); ++i) {
            // A bad index has to end the test here, because the volume and face checks below use
            // the indices to fetch vertices.
            ASSERT_GE(builder.index(i), 0);
            ASSERT_LT(builder.index(i), builder.vertexCount()) << "index " << i;
        }
        if (builder.vertexCount() > 0) {
            Vector3 low;
            Vector3 high;
            bounds(builder, low, high);
            EXPECT_NEAR(low.x, c.low[0], 0.01f);
            EXPECT_NEAR(low.y, c.low[1], 0.01f);
            EXPECT_NEAR(low.z, c.low[2], 0.01f);
            EXPECT_NEAR(high.x, c.high[0], 0.01f);
            EXPECT_NEAR(high.y, c.high[1], 0.01f);
            EXPECT_NEAR(high.z, c.high[2], 0.01f);
        }
        if (c.closed) {
            // A positive total can still hide a single flipped face, so each face is checked
            // afterwards.
            EXPECT_GT(signedVolume(builder), 0.) << "wound inwards";
            // Every face turns the way its vertex normals point.
            for (int32_t i = 0; i + 2 < builder.indexCount(); i += 3) {
                const Vector3 face = faceNormal(builder, i);
                if (face.squareLength() < 1e-6f) {
                    continue; // the sliver at a pole
                }
                // On curved surfaces the three normals differ, so their sum stands for the face.
                // Only the sign of the dot product counts, and nothing needs normalising.
                Vector3 normals = builder.vertex(builder.index(i)).normal;
                normals += builder.vertex(builder.index(i + 1)).normal;
                normals += builder.vertex(builder.index(i + 2)).normal;
                EXPECT_GT(face.dot(normals), 0.f) << "face " << i / 3;
            }
        }
        const std::string obj = ShapeDump::toObj(builder, c.name);
        // A change in how the text is formatted alters the hash just as a change of shape does. On
        // failure the new value is printed in the table's own notation.
        EXPECT_EQ(fnv1a(obj), c.objHash) << "the OBJ text changed: 0x" << std::hex << fnv1a(obj) << "ull";
    }
}
