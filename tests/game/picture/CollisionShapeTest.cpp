/*
 * Checks how a collision outline is read from a document, limited in size, scaled and walked edge
 * by edge. frameShape() applies a short text to the default square, and expectVertices() compares
 * the result vertex by vertex. Since the vertices are compared in order, the starting corner and
 * the direction of travel are pinned along with the positions.
 */
#include "picture/collision/CollisionShape.h"

#include "foundation/Nml/Document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tarvik::Math::Vector3;

// A frame's shape as the picture reader builds it: the default square, then
// the "collision" element when the text has one, in document units.
Picture::CollisionShape frameShape(const char* text)
{
    Picture::CollisionShape shape;
    shape.addVertex(Vector3(-100, 100, 0));
    shape.addVertex(Vector3(100, 100, 0));
    shape.addVertex(Vector3(100, -100, 0));
    shape.addVertex(Vector3(-100, -100, 0));
    Nml::Document document;
    // EXPECT is needed here, since GoogleTest's ASSERT macros return without a value and this
    // function returns a shape.
    EXPECT_TRUE(document.parse(text, true)) << text;
    if (const Nml::Element* collision = document.findChild("collision")) {
        shape.read(*collision);
    }
    return shape;
}

void expectVertices(const Picture::CollisionShape& shape, const std::vector<Vector3>& vertices)
{
    // A wrong count has to stop the helper here, or the loop could index past the end of the
    // expected vertices. It leaves this helper, not the calling test.
    ASSERT_EQ(shape.count(), static_cast<int32_t>(vertices.size()));
    for (int32_t i = 0; i < shape.count(); ++i) {
        EXPECT_NEAR(shape.vertex(i).x, vertices[i].x, 1e-4f) << i;
        EXPECT_NEAR(shape.vertex(i).y, vertices[i].y, 1e-4f) << i;
        EXPECT_NEAR(shape.vertex(i).z, vertices[i].z, 1e-4f) << i;
    }
}

TEST(CollisionShapeTest, CollisionElementParts)
{
    // Sizes are full extents, so 200,100 reaches 100 and 50 from the centre. A polygon starts on
    // the positive x axis and turns counter-clockwise: the second of three vertices is at 120
    // degrees, 100 x cos = -50 and 50 x sin = 43.30127. Listed vertices replace the earlier shape,
    // and position shifts the result.
    const struct {
        const char* text;
        std::vector<Vector3> vertices;
    } cases[] = {
        {"", {{-100, 100, 0}, {100, 100, 0}, {100, -100, 0}, {-100, -100, 0}}},
        {"collision{rect{size 200,100;}}", {{-100, 50, 0}, {100, 50, 0}, {100, -50, 0}, {-100, -50, 0}}},
        {"collision{polygon{number 4;size 200,200;}}", {{100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, {0, -100, 0}}},
        {"collision{polygon{number 3;size 200,100;}}",
         {{100, 0, 0}, {-50, 43.30127f, 0}, {-50, -43.30127f, 0}}},
        {"collision{rect{size 2,2;}vertex 1,2,3;vertex 4,5,6;vertex 7,8,9;}", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"collision{position 10,0,0;}", {{-90, 100, 0}, {110, 100, 0}, {110, -100, 0}, {-90, -100, 0}}},
        {"collision{rect{size 20,20;}position 0,-5,1;}", {{-10, 5, 1}, {10, 5, 1}, {10, -15, 1}, {-10, -15, 1}}},
        // A polygon of no vertices is refused and the shape kept.
        {"collision{rect{size 2,4;}polygon{number 0;size 9,9;}}", {{-1, 2, 0}, {1, 2, 0}, {1, -2, 0}, {-1, -2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectVertices(frameShape(c.text), c.vertices);
    }
}

TEST(CollisionShapeTest, MoreThanSixteenVerticesAreCutToSixteen)
{
    // The count is limited before the angles are spaced: 360 / 16 = 22.5 degrees a step puts
    // vertex 4 at 90 degrees, the point 0,1. Steps for 40 vertices would leave it at 36 degrees.
    const Picture::CollisionShape polygon = frameShape("collision{polygon{number 40;size 2,2;}}");
    ASSERT_EQ(polygon.count(), Picture::CollisionShape::kMaxVertices);
    // Still the closed 16-gon round the ellipse.
    EXPECT_NEAR(polygon.vertex(4).x, 0.0f, 1e-5f);
    EXPECT_NEAR(polygon.vertex(4).y, 1.0f, 1e-5f);

    std::string text = "collision{";
    for (int i = 0; i < 20; ++i) {
        text += "vertex " + std::to_string(i) + ",0,0;";
    }
    text += "}";
    const Picture::CollisionShape listed = frameShape(text.c_str());
    ASSERT_EQ(listed.count(), Picture::CollisionShape::kMaxVertices);
    // The first sixteen are kept and the later ones dropped, so index 15 still holds x = 15.
    EXPECT_EQ(listed.vertex(15).x, 15.0f);

    Picture::CollisionShape added;
    for (int i = 0; i < 20; ++i) {
        added.addVertex(Vector3(static_cast<float>(i), 0, 0));
    }
    EXPECT_EQ(added.count(), Picture::CollisionShape::kMaxVertices);
}

TEST(CollisionShapeTest, ScaleToWorldUnitsAndEdgesCloseTheOutline)
{
    Picture::CollisionShape shape = frameShape("");
    shape.scale(0.0025f);
    expectVertices(shape, {{-0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, {0.25f, -0.25f, 0}, {-0.25f, -0.25f, 0}});

    Vector3 edge[2];
    // An edge runs from its own vertex to the following one, so the last edge returns to vertex 0.
    shape.edge(edge, 3);
    EXPECT_EQ(edge[0].x, shape.vertex(3).x);
    EXPECT_EQ(edge[0].y, shape.vertex(3).y);
    EXPECT_EQ(edge[1].x, shape.vertex(0).x);
    EXPECT_EQ(edge[1].y, shape.vertex(0).y);
    // An index past the count wraps round: 5 on four vertices is edge 1, from vertex 1 to vertex
    // 2.
    shape.edge(edge, 5);
    EXPECT_EQ(edge[0].x, shape.vertex(1).x);
    EXPECT_EQ(edge[1].y, shape.vertex(2).y);

    const Picture::CollisionShape empty;
    // There is no count to wrap by here. The array still holds the non-zero corners of the call
    // before, so an edge() that wrote nothing would fail the checks below.
    empty.edge(edge, 0);
    EXPECT_EQ(edge[0].x, 0.0f);
    EXPECT_EQ(edge[1].y, 0.0f);
}

} // namespace
