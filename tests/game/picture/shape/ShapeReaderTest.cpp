/*
 * Reads shapes from document text and checks both the geometry built and the lines logged. The
 * helper type wraps a body in an element, parses it, has a builder read it and keeps the outcome,
 * so a test only writes the body and inspects the result. The first tests cover how types, parts,
 * transforms, colours and parameters turn into vertices, mostly through counts and a few telling
 * points. The later ones tell three outcomes apart: an unusable parameter builds nothing but still
 * succeeds, a shape too large fails, and a number out of range is dropped with one line while the
 * shape is still built.
 */
#include "picture/shape/ShapeBuilder.h"

#include "foundation/Nml/Document.h"

#include "Tarvik/Base/DebugStream.h"

#include "OmitOption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

using Picture::ShapeBuilder;
using Tarvik::Math::Vector3;

namespace {

// Vertices and indices both get this room, the one named in the message about a shape that is too
// large.
constexpr int32_t kRoom = ShapeBuilder::kDocumentCapacity;

// One shape element read from the body text of an element, with the lines
// the read logged.
struct Shape {
    explicit Shape(const std::string& body) : builder(kRoom, kRoom)
    {
        // Parsing comes before the capture starts, so the log holds only what the read wrote.
        EXPECT_TRUE(document.parse(("shape{" + body + "}").c_str(), true)) << body;
        // The debug stream has to exist while the read runs, and the text is fetched before it is
        // destroyed. The capture ends inside the constructor, so several Shapes can live in one
        // test although stderr takes one capture at a time.
        gDebugStream.create();
        testing::internal::CaptureStderr();
        result = builder.read(*document.findChild("shape"), "src/picture/test.txt");
        log = testing::internal::GetCapturedStderr();
        gDebugStream.destroy();
    }

    const ShapeBuilder::Vertex& vertex(int32_t i) const { return builder.vertex(i); }
    float lowest(int axis) const { return extreme(axis, -1.f); }
    float highest(int axis) const { return extreme(axis, 1.f); }
    // One loop serves both ends: with sign -1 the coordinates are negated, the largest is kept,
    // and the result is negated back. Without vertices the lowest is +infinity and the highest
    // -infinity.
    float extreme(int axis, float sign) const
    {
        float best = -INFINITY;
        for (int32_t i = 0; i < builder.vertexCount(); ++i) {
            const Vector3& p = builder.vertex(i).position;
            best = std::fmax(best, sign * (axis == 0 ? p.x : axis == 1 ? p.y : p.z));
        }
        return sign * best;
    }

    Nml::Document document;
    ShapeBuilder builder;
    bool result;
    std::string log;
};

} // namespace

TEST(ShapeReaderTest, AnElementWithoutTypeIsAQuadAsLargeAsItsRectangle)
{
    Shape plain("");
    ASSERT_EQ(plain.builder.vertexCount(), 4);
    EXPECT_EQ(plain.highest(0), 0.5f);
    EXPECT_EQ(plain.vertex(2).uv.x, 1.f);
    EXPECT_EQ(plain.vertex(2).uv.y, 1.f);

    // Without a size the rectangle supplies it: 64 by 32 reaches 32 and 16 from the centre. The
    // texture coordinates are then in the rectangle's units, not from 0 to 1.
    Shape textured("rect 0,0,64,32;");
    EXPECT_EQ(textured.highest(0), 32.f);
    EXPECT_EQ(textured.highest(1), 16.f);
    EXPECT_EQ(textured.vertex(2).uv.x, 64.f);

    // A size given outright wins over the rectangle, and a single number serves both x and y.
    Shape sized("rect 0,0,64,32; size 10;");
    EXPECT_EQ(sized.highest(0), 5.f);
    EXPECT_EQ(sized.highest(1), 5.f);
}

TEST(ShapeReaderTest, PartsTakeTheOuterTransformAndColor)
{
    // Type none adds no geometry of its own, so all 8 vertices come from the two parts. The scale
    // is in percent: 50 halves, and the -0.5 corner of the first part ends at 100 - 0.25.
    Shape shape("type none; position 100,0,0; scale 50; color x80ff0000;"
                "parts{ position 0,0,10; color xff00ff00; } parts{ rect 0,0,4,4; }");
    ASSERT_EQ(shape.builder.vertexCount(), 8);
    ASSERT_EQ(shape.builder.indexCount(), 12);
    // The first part: lifted to 10, halved to 5, moved to x = 100.
    EXPECT_FLOAT_EQ(shape.vertex(0).position.x, 100.f - 0.25f);
    EXPECT_FLOAT_EQ(shape.vertex(0).position.z, 5.f);
    // The second part is 4 wide: its corner at -2 is halved to -1, then moved to 99. Its indices
    // start after the first part's four vertices.
    EXPECT_FLOAT_EQ(shape.vertex(4).position.x, 100.f - 1.f);
    EXPECT_EQ(shape.builder.index(6), 4);
    // x80ff0000 on the outside, xff00ff00 on the first part: both multiply.
    EXPECT_NEAR(shape.vertex(0).color.alpha(), 128.f / 255.f, 1e-6f);
    // Red times green leaves black on the first part, while the second, with no colour of its own,
    // stays the red of the outer element.
    EXPECT_EQ(shape.vertex(0).color.rgb().x, 0.f);
    EXPECT_EQ(shape.vertex(0).color.rgb().y, 0.f);
    EXPECT_EQ(shape.vertex(4).color.rgb().x, 1.f);
    EXPECT_EQ(shape.vertex(4).color.rgb().y, 0.f);
}

TEST(ShapeReaderTest, GradationsLinearRadialOrNone)
{
    // A vector makes a gradation linear and a center makes it radial. The third has neither and
    // changes nothing, or its zero colours would show in the checks.
    Shape shape("rect 0,0,10,10;"
                "gradation{ color1 xffff0000; color2 xff0000ff; vector 1,0,0; }"
                "gradation{ color1 x80ffffff; color2 xffffffff; center 5,5,0; }"
                "gradation{ color1 x00000000; color2 x00000000; }");
    // Vertex 1 is farthest along x and the farthest from (5, 5) is vertex 3.
    EXPECT_EQ(shape.vertex(1).color.rgb().x, 0.f);
    EXPECT_EQ(shape.vertex(1).color.rgb().z, 1.f);
    // Vertex 1 lies on the radial center and takes x80ffffff, yet its alpha stays 1: the colour is
    // added to a light base whose alpha is already 1, then clamped.
    EXPECT_NEAR(shape.vertex(1).color.alpha(), 1.f, 1e-6f);
    EXPECT_NEAR(shape.vertex(3).color.alpha(), 1.f, 1e-6f);
    EXPECT_EQ(shape.vertex(3).color.rgb().x, 1.f);
}

TEST(ShapeReaderTest, CylinderProportionNarrowsOneEnd)
{
    // Profile points: rim of the top cap at k = 1, 2; of the bottom at 3, 4.
    Shape down("type cylinder; size 100; parameter{ proportion 100; }");
    Shape up("type cylinder; size 100; parameter{ proportion -100; }");
    Shape open("type cylinder; size 100; parameter{ top 0; bottom 0; }");
    // Column 0 lies at angle 0, so x is the radius there. A proportion of 100 draws the bottom to
    // a point, -100 the top.
    EXPECT_FLOAT_EQ(down.vertex(1).position.x, 50.f);
    EXPECT_FLOAT_EQ(down.vertex(3).position.x, 0.f);
    EXPECT_FLOAT_EQ(up.vertex(1).position.x, 0.f);
    EXPECT_FLOAT_EQ(up.vertex(3).position.x, 50.f);
    // 18 segments: 19 columns of 2 points, one band of faces.
    EXPECT_EQ(open.builder.vertexCount(), 19 * 2);
    // With both caps off only the side's two profile points remain, so each of the 18 segments
    // makes one pair of triangles.
    EXPECT_EQ(open.builder.indexCount(), 18 * 6);
}

TEST(ShapeReaderTest, SphereRingsSegmentsAndAngles)
{
    Shape plain("type sphere;");
    // Eight segments give nine columns, and the four points of each lie at 0, 60, 120 and 180
    // degrees from the pole. Point 1 is at 0.5 * cos 60 = 0.25.
    EXPECT_EQ(plain.builder.vertexCount(), 9 * 4);
    EXPECT_EQ(plain.builder.indexCount(), 8 * 3 * 6);
    EXPECT_NEAR(plain.vertex(1).position.z, 0.25f, 1e-6f) << "60 degrees from the pole";

    Shape cap("type sphere; size 64; parameter{ start 60; end 180; }");
    // A whole sphere of this size has 8 points per column, 180 / 7 degrees apart. The start of 60
    // moves to the nearest of them, number 2 at about 51.4 degrees, which leaves points 2 to 7.
    EXPECT_EQ(cap.builder.vertexCount(), 17 * 6);
    EXPECT_EQ(cap.builder.indexCount(), 16 * 5 * 6);
    EXPECT_NEAR(cap.vertex(0).position.z, 32.f * std::cos(2.f * 180.f / 7.f * 3.14159265f / 180.f), 1e-3f);

    Shape begun("type sphere; size 64; parameter{ begin 90; start 60; }");
    // Start 60 alone would leave 6 points per column, as in the shape before; begin 90 leaves 4.
    EXPECT_EQ(begun.builder.vertexCount(), 17 * 4) << "begin wins over start";

    // The option affects shapes read while the guard lives, so it comes after the others. The same
    // sphere without it has 16 segments and 8 points per column.
    OmitOption omit(true);
    Shape lighter("type sphere; size 64;");
    EXPECT_EQ(lighter.builder.vertexCount(), 9 * 4) << "4 rings, 8 segments";
}

TEST(ShapeReaderTest, PrismDensityAndProportion)
{
    // Without sides and bottom only the top cap is left, five triangles with three vertices each.
    // Density 2 steps 2 * 360 / 5 = 144 degrees from corner to corner.
    Shape pentagram("type prism; size 2; parameter{ number 5; density 2; side 0; bottom 0; }");
    // Corner 1 of a pentagram lies 144 degrees round.
    ASSERT_EQ(pentagram.builder.vertexCount(), 5 * 3);
    EXPECT_NEAR(pentagram.vertex(2).position.x, std::cos(144.f * 3.14159265f / 180.f), 1e-5f);

    Shape pointed("type prism; size 2; parameter{ vertex 4; proportion 0,100; }");
    // The top ring shrinks to the axis: its caps and half the sides vanish.
    EXPECT_EQ(pointed.builder.vertexCount(), 4 * (3 + 3));
    EXPECT_EQ(pointed.highest(2), 1.f);
}

// The bullet's bottom cap stays only for exactly 1, where every other flag
// is on for any value but 0.
TEST(ShapeReaderTest, BulletBottomOnlyForOne)
{
    const int32_t capped = Shape("type bullet; size 10;").builder.vertexCount();
    const int32_t open = Shape("type bullet; size 10; parameter{ bottom 0; }").builder.vertexCount();
    // Were the two counts equal, the loop below could not tell a capped bullet from an open one
    // and would pass regardless.
    ASSERT_GT(capped, open);
    const struct {
        const char* parameter;
        bool bottom;
    } cases[] = {{"bottom 1;", true}, {"bottom 2;", false}, {"bottom -1;", false}, {"", true}};
    for (const auto& c : cases) {
        Shape bullet(std::string("type bullet; size 10; parameter{ ") + c.parameter + " }");
        EXPECT_EQ(bullet.builder.vertexCount(), c.bottom ? capped : open) << c.parameter;
    }
}

TEST(ShapeReaderTest, RockAndDice)
{
    Shape rock("type rock; size 2;");
    std::set<std::tuple<float, float, float>> corners;
    for (int32_t i = 0; i < rock.builder.vertexCount(); ++i) {
        const Vector3& p = rock.vertex(i).position;
        corners.insert({p.x, p.y, p.z});
        EXPECT_NEAR(p.length(), 1.f, 1e-5f);
    }
    // The set merges only corners that are exactly equal, so faces meeting at a corner must
    // compute it to the same bits for the count to be 20.
    EXPECT_EQ(corners.size(), 20u);

    Shape dice("type dice; size 10,20,30; parameter{ size 16,16,8; }");
    ASSERT_EQ(dice.builder.vertexCount(), 24);
    EXPECT_FLOAT_EQ(dice.vertex(0).position.z, 15.f);
    EXPECT_FLOAT_EQ(dice.vertex(0).normal.z, 1.f);
    EXPECT_FLOAT_EQ(dice.vertex(4).position.z, -15.f);
    EXPECT_FLOAT_EQ(dice.vertex(4).normal.z, -1.f);
    // The texture coordinates follow the parameter's size, where 16 + 8 = 24, and not the 10 by 20
    // by 30 of the box.
    EXPECT_EQ(dice.vertex(4).uv.y, 24.f) << "the bottom of the net";
    EXPECT_EQ(dice.highest(0), 5.f);
}

TEST(ShapeReaderTest, RibbonSamples)
{
    Shape spiral("type doubleSpiral; size 10; parameter{ rotate 30; }");
    // A turn of 30 degrees takes three samples with two vertices each, so vertices 2 and 3 are the
    // middle sample and 4 and 5 the last.
    ASSERT_EQ(spiral.builder.vertexCount(), 6);
    EXPECT_FLOAT_EQ(spiral.vertex(4).position.z, -5.f);
    EXPECT_EQ(spiral.vertex(2).uv.y, 0.5f);

    // One transparency child serves both sides; each colour child its own.
    Shape belt("type belt; parameter{ time 10; curve{ x{ a{ value 0; delay 10; } b{ value 100; } } y{ a{ value 0; } }"
               " z{ a{ value 0; } } } transparency{ a{ value 50; } }"
               " color{ all{ a{ value 20; } } } color{ all{ a{ value 80; } } } }");
    ASSERT_GE(belt.builder.vertexCount(), 4);
    // Even vertices lie on one edge of the belt and odd ones on the other. Values are in percent,
    // so 50 gives 0.5 to both edges, and the colours 20 and 80 give 0.2 and 0.8.
    EXPECT_FLOAT_EQ(belt.vertex(0).color.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(belt.vertex(1).color.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(belt.vertex(0).color.rgb().x, 0.2f);
    EXPECT_FLOAT_EQ(belt.vertex(1).color.rgb().x, 0.8f);
    // 64 wide across the path; the last sample ends the span.
    EXPECT_FLOAT_EQ(belt.vertex(0).position.y, -32.f);
    EXPECT_FLOAT_EQ(belt.vertex(belt.builder.vertexCount() - 1).position.x, 100.f);
    // With n vertices there are n / 2 samples and n / 2 - 1 quads of 6 indices, which is 3n - 6.
    EXPECT_EQ(belt.builder.indexCount(), 3 * belt.builder.vertexCount() - 6);
}

TEST(ShapeReaderTest, MissingOrUnusableParametersAreLoggedAndBuildNothing)
{
    const char* bodies[] = {
        "type dice;",
        "type triangle; parameter{ vertex 0,0,0; vertex 1,0,0; }",
        "type gear; parameter{}",
        "type solidOfRevolution; parameter{ vertex 10,10; }",
        "type polygon; parameter{}",
        "type belt; parameter{ time 10; }",
        "type doubleSpiral;",
        // Values that would divide by zero.
        "type star; parameter{ sharp 0; }",
        "type bipyramid; parameter{ sharp 0; }",
        "type torus; size 0,10,10;",
    };
    for (const char* body : bodies) {
        Shape shape(body);
        // Leaving a shape out for its parameters still counts as a successful read; only a shape
        // too large returns false.
        EXPECT_TRUE(shape.result) << body;
        EXPECT_EQ(shape.builder.vertexCount(), 0) << body;
        EXPECT_NE(shape.log.find("ShapeBuilder : "), std::string::npos) << body;
        EXPECT_NE(shape.log.find("( src/picture/test.txt )"), std::string::npos) << body;
    }
    // The polygon appears in the list above with an empty parameter child and builds nothing.
    // Without that child it falls back to three corners: centre, three rim vertices and the
    // repeated first one.
    Shape polygon("type polygon;");
    EXPECT_EQ(polygon.builder.vertexCount(), 5) << "a triangle without a parameter child";
}

TEST(ShapeReaderTest, AShapeTooLargeIsRefusedWhole)
{
    const std::string expected = "ShapeBuilder : shape needs more than 4096 vertices or 4096 indices, left out! "
                                 "( src/picture/test.txt )\n";
    const char* bodies[] = {
        // 2000 crossing quads.
        "type tree; parameter{ number 2000; }",
        // A belt so fast that its step is limited throughout: one sample
        // more than half the room gives two vertices too many.
        "type belt; parameter{ time 100; curve{ x{ a{ value 0; delay 100; } b{ value 1000000; } }"
        " y{ a{ value 0; } } z{ a{ value 0; } } } }",
        // Parts that fit alone but not together.
        "type none; parts{ type sphere; size 400; } parts{ type sphere; size 400; }"
        " parts{ type sphere; size 400; } parts{ type sphere; size 400; }",
        // The largest counts their declarations take.
        "type polygon; parameter{ vertex 4096; }",
        "type prism; parameter{ vertex 4096; }",
        "type star; parameter{ vertex 4096; }",
        "type gear; parameter{ z 4096; }",
        "type bipyramid; parameter{ vertex 4096; }",
        "type tree; parameter{ number 4096; }",
    };
    // The log is compared in full, so a refusal must write exactly one line, even for a shape made
    // of parts. The polygon of 4096 corners, for example, needs 4096 + 2 vertices and 3 * 4096
    // indices.
    for (const char* body : bodies) {
        Shape shape(body);
        EXPECT_FALSE(shape.result) << body;
        EXPECT_EQ(shape.builder.vertexCount(), 0) << body;
        EXPECT_EQ(shape.builder.indexCount(), 0) << body;
        EXPECT_EQ(shape.log, expected) << body;
    }
}

// A count or angle past its declared range, whose vertices or indices would
// leave the int range or the builder's room, is left out, as if the
// document lacked it, with one line; the shape is built with the default.
TEST(ShapeReaderTest, ANumberPastItsDeclaredRangeIsLeftOut)
{
    // Some numbers would look harmless after wrapping to 32 bits: 4294967302 is 2^32 + 6 and would
    // read as 6, and 6 * 715827883 is 2^32 + 2. A number too large to be read at all gets a
    // different message from one outside its range.
    const struct {
        const char* body;
        const char* line;
        const char* plain; // the same shape without the number
    } cases[] = {
        {"type prism; parameter{ number 5000; }", "\"number\" outside 0 to 4096: \"5000\"", "type prism;"},
        {"type sphere; parameter{ end 90000; }", "\"end\" outside 0 to 180: \"90000\"", "type sphere;"},
        {"type polygon; parameter{ vertex 2147483647; }", "\"vertex\" outside 0 to 4096: \"2147483647\"",
         "type polygon; parameter{ vertex 3; }"},
        {"type polygon; parameter{ vertex 4294967302; }",
         "a number out of range in \"vertex\": \"4294967302\"", "type polygon; parameter{ vertex 3; }"},
        {"type star; parameter{ vertex 715827883; }", "\"vertex\" outside 0 to 4096: \"715827883\"", "type star;"},
        {"type gear; parameter{ z 2147483647; }", "\"z\" outside 0 to 4096: \"2147483647\"",
         "type gear; parameter{ z 0; }"},
        {"type tree; parameter{ number 2147483647; }", "\"number\" outside 0 to 4096: \"2147483647\"",
         "type tree;"},
        {"type sphere; parameter{ begin -2147483648; }", "\"begin\" outside 0 to 180: \"-2147483648\"",
         "type sphere;"},
        {"type doubleSpiral; parameter{ rotate 2147483647; }", "\"rotate\" outside -3600 to 3600: \"2147483647\"",
         "type doubleSpiral; parameter{ }"},
        {"size 10,10,10; rotate 0,3601,0; type cube;", "batch \"rotate\" outside -3600 to 3600: \"3601\"",
         "size 10,10,10; type cube;"},
        {"type cube; color x1ffffffff;", "batch a number out of range in \"color\": \"x1ffffffff\"", "type cube;"},
        // A "vertex" by the shape's type: a triangle's corner, a profile's point.
        {"type triangle; parameter{ vertex 1000001,0,0; vertex 0,1,0; vertex 1,0,0; }",
         "\"vertex\" outside -1000000 to 1000000: \"1000001\"",
         "type triangle; parameter{ vertex 0,0,0; vertex 0,1,0; vertex 1,0,0; }"},
        {"type solidOfRevolution; parameter{ vertex 100001,0; vertex 50,50; }",
         "\"vertex\" outside -100000 to 100000: \"100001\"",
         "type solidOfRevolution; parameter{ vertex 0,0; vertex 50,50; }"},
    };
    for (const auto& c : cases) {
        Shape shape(c.body);
        // The polygon and the gear name a value in their plain form because an empty parameter
        // child makes them build nothing.
        Shape plain(c.plain);
        EXPECT_EQ(shape.builder.vertexCount(), plain.builder.vertexCount()) << c.body;
        // Searching backwards from position 0 is a test for a prefix. Most numbers sit in the
        // parameter child, so that path is put in front; lines starting with "batch " concern the
        // shape element itself and already carry theirs.
        EXPECT_EQ(shape.log, std::string("Picture : ") + (std::string(c.line).rfind("batch ", 0) == 0 ? "" : "batch.parameter ") +
                                 c.line + ", left out ( src/picture/test.txt )\n")
            << c.body;
    }
    // A colour may use all 32 bits.
    Shape colour("type cube; color xffff0000;");
    EXPECT_EQ(colour.log, "");
    // A triangle's corner is a place, not a count of corners.
    Shape corner("type triangle; parameter{ vertex 5000,0,0; vertex 0,5000,0; vertex 0,0,5000; }");
    // 5000 would be refused as a count, whose limit is 4096, but lies well within a corner's
    // million.
    EXPECT_EQ(corner.log, "");
    ASSERT_EQ(corner.builder.vertexCount(), 3);
}
