/*
 * Builds the closed outline that a frame carries from a document's collision element, and hands
 * out its edges. Corners sit in a fixed array of which the first mCount are valid, and they enter
 * only through addVertex, which keeps to the limit. read lets each form of outline replace the one
 * before, then moves the result. Numbers pass through declaration tables, and one that is left out
 * or refused counts as 0. Container fills in a default square before reading and scales the shape
 * afterwards.
 */
#include "picture/collision/CollisionShape.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

#include "picture/container/DocumentNumbers.h"
#include "picture/container/DocumentProblems.h"

#include <string>

namespace Picture {

namespace {

using Tarvik::Math::Vector3;

constexpr int32_t kLength = kLargestLength;

// A frame's collision shape, and the rectangle and the polygon it may be
// made of; its move is a transform's place.
// clang-format off
constexpr Nml::NumberDeclaration kCollisionNumbers[] = {
    {"size", 0, -kLength, kLength, 0, "a collision rectangle's or polygon's width"},
    {"size", 1, -kLength, kLength, 0, "a collision rectangle's or polygon's height"},
    // Past the sixteen the shape holds the count is cut, with a line.
    {"number", 0, INT32_MIN, INT32_MAX, 0, "a collision polygon's count of corners"},
    {"vertex", 0, -kLength, kLength, 0, "a collision corner's place along x"},
    {"vertex", 1, -kLength, kLength, 0, "a collision corner's place along y"},
    {"vertex", 2, -kLength, kLength, 0, "a collision corner's place along z"},
};
const DocumentTable kCollisionTable("frame.collision",
                                    {"*.circuit.frame.collision", "*.circuit.frame.collision.rect",
                                     "*.circuit.frame.collision.polygon"},
                                    kCollisionNumbers);
// The move has a table of its own because its numbers are declared with the places of transforms,
// not with the collision sizes and corners.
const DocumentTable kMoveTable("frame.collision", {"*.circuit.frame.collision"}, kPlaceNumbers);
// clang-format on

// Value index, 0 when left out.
int32_t intOf(const Nml::Attribute* attribute, int32_t index, const DocumentTable& table = kCollisionTable)
{
    int32_t value = 0;
    // The null test comes first, so a missing attribute never reaches readNumber.
    return attribute && readNumber(*attribute, index, table, value) ? value : 0;
}

// Corner places keep their fractions, unlike the sizes, counts and moves that intOf reads as whole
// numbers.
float floatOf(const Nml::Attribute* attribute, int32_t index)
{
    float value = 0.0f;
    return attribute && readNumber(*attribute, index, kCollisionTable, value) ? value : 0.0f;
}

void warn(const char* why, int32_t asked)
{
    logDocumentLine(std::string("CollisionShape : ") + why + " ( " + std::to_string(asked) + " )");
}

// The vertex count a part asks for, cut to what the shape holds.
int32_t fitted(int32_t asked)
{
    if (asked > CollisionShape::kMaxVertices) {
        warn("more vertices than 16, the first 16 kept", asked);
        return CollisionShape::kMaxVertices;
    }
    // Zero and negative counts pass through unchanged; read rules them out for itself.
    return asked;
}

} // namespace

void CollisionShape::addVertex(const Vector3& v)
{
    // mCount is both the number of corners and the next free slot.
    if (mCount < kMaxVertices) {
        *mVertices.element(mCount++) = v;
    }
}

// Works in place, so a second call multiplies again.
void CollisionShape::scale(float s)
{
    for (int32_t i = 0; i < mCount; ++i) {
        *mVertices.element(i) *= s;
    }
}

// out must have room for two vectors.
void CollisionShape::edge(Vector3* out, int32_t i) const
{
    // Besides giving a defined result, this keeps the modulo below from dividing by zero.
    if (mCount == 0) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        return;
    }
    // The remainder keeps the sign of i, hence the added count and second modulo. With 4 corners,
    // i = -1 gives first = 3, and the edge runs from corner 3 to corner 0.
    const int32_t first = (i % mCount + mCount) % mCount;
    out[0] = *mVertices.element(first);
    out[1] = *mVertices.element((first + 1) % mCount);
}

// A part that is absent changes nothing, so an element without rect, polygon or vertex keeps the
// corners the shape already had.
void CollisionShape::read(const Nml::Element& element)
{
    if (const Nml::Element* rect = element.findChild("rect")) {
        const Nml::Attribute* size = rect->findAttribute("size");
        const float w = static_cast<float>(intOf(size, 0));
        const float h = static_cast<float>(intOf(size, 1));
        mCount = 0;
        // A size of 40 by 20 gives (-20, 10), (20, 10), (20, -10), (-20, -10): from the top left,
        // clockwise with y up.
        addVertex(Vector3(-w / 2.0f, h / 2.0f, 0.0f));
        addVertex(Vector3(w / 2.0f, h / 2.0f, 0.0f));
        addVertex(Vector3(w / 2.0f, -h / 2.0f, 0.0f));
        addVertex(Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    }
    if (const Nml::Element* polygon = element.findChild("polygon")) {
        const int32_t asked = intOf(polygon->findAttribute("number"), 0);
        // Checked before mCount is reset, since a refused polygon must leave the earlier corners
        // in place.
        if (asked < 1) {
            warn("a polygon needs one vertex or more, the shape kept", asked);
        } else {
            const Nml::Attribute* size = polygon->findAttribute("size");
            const float w = static_cast<float>(intOf(size, 0));
            const float h = static_cast<float>(intOf(size, 1));
            const int32_t n = fitted(asked);
            mCount = 0;
            // A cut polygon is the 16-gon, still closed round the ellipse.
            for (int32_t i = 0; i < n; ++i) {
                // Angles are in degrees and stop one step short of 360, because the outline closes
                // itself. Four corners with size 20 by 20 give (10, 0), (0, 10), (-10, 0), (0,
                // -10), counter-clockwise with y up.
                const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(n);
                addVertex(Vector3(Tarvik::Math::cos(angle) * w / 2.0f, Tarvik::Math::sin(angle) * h / 2.0f, 0.0f));
            }
        }
    }
    const int32_t vertices = element.attributeCount("vertex");
    if (vertices > 0) {
        const int32_t n = fitted(vertices);
        mCount = 0;
        for (int32_t i = 0; i < n; ++i) {
            const Nml::Attribute* vertex = element.findAttribute("vertex", i);
            addVertex(Vector3(floatOf(vertex, 0), floatOf(vertex, 1), floatOf(vertex, 2)));
        }
    }
    // Comes last so that it moves whichever corners were settled on, including ones kept from
    // before this call.
    if (const Nml::Attribute* position = element.findAttribute("position")) {
        const Vector3 offset(static_cast<float>(intOf(position, 0, kMoveTable)),
                             static_cast<float>(intOf(position, 1, kMoveTable)),
                             static_cast<float>(intOf(position, 2, kMoveTable)));
        for (int32_t i = 0; i < mCount; ++i) {
            *mVertices.element(i) += offset;
        }
    }
}

} // namespace Picture
