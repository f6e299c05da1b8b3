/*
 * Finds a batch element in a parsed document tree and prints a built mesh as Wavefront OBJ text.
 * The two halves do not call each other: the caller takes the element found, has a ShapeBuilder
 * read it, and hands that builder to the writer. Neither changes what it is given or keeps state
 * between calls.
 */
#include "ObjWriter.h"

#include "picture/shape/ShapeBuilder.h"

#include "foundation/Nml/Element.h"

#include <cmath>
#include <cstdio>

namespace ShapeDump {

namespace {

bool isBatchNamed(const Nml::Element& element, const char* name)
{
    if (!(element.name() == "batch")) {
        return false;
    }
    if (!name) {
        return true;
    }
    // A batch without a name attribute matches only a null name.
    const Nml::Attribute* own = element.findAttribute("name");
    return own && own->valueString(-1) == name;
}

// The components of a vector, which lie together as x, y (and z).
void appendLine(std::string& out, const char* tag, const float* components, int count)
{
    out += tag;
    for (int i = 0; i < count; ++i) {
        // Below the last printed digit a value is 0, never "-0.0000".
        const float x = components[i];
        char text[32];
        std::snprintf(text, sizeof(text), " %.4f", std::fabs(x) < 0.00005f ? 0.0 : double(x));
        out += text;
    }
    out += "\n";
}

} // namespace

const Nml::Element* findBatch(const Nml::Element& root, const char* name)
{
    for (PoolList<Nml::Element>::Iterator i(root.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        // The child is tested before its own subtree, so a match nested in an earlier sibling wins
        // over a later sibling. The root itself is not tested.
        if (isBatchNamed(child, name)) {
            return &child;
        }
        if (const Nml::Element* found = findBatch(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::string toObj(const Picture::ShapeBuilder& builder, const char* title)
{
    std::string out = "# ";
    out += title ? title : "";
    out += "\n";
    const int32_t n = builder.vertexCount();
    // The three loops run over the vertices in the same order, so vertex i is number i + 1 among
    // the positions, texture coordinates and normals alike.
    for (int32_t i = 0; i < n; ++i) {
        const Tarvik::Math::Vector3& p = builder.vertex(i).position;
        appendLine(out, "v", &p.x, 3);
    }
    for (int32_t i = 0; i < n; ++i) {
        const Tarvik::Math::Vector2& uv = builder.vertex(i).uv;
        appendLine(out, "vt", &uv.x, 2);
    }
    for (int32_t i = 0; i < n; ++i) {
        const Tarvik::Math::Vector3& normal = builder.vertex(i).normal;
        appendLine(out, "vn", &normal.x, 3);
    }
    // Only whole triangles are written: of 7 indices the first 6 give two faces and the last is
    // left out.
    for (int32_t i = 0; i + 2 < builder.indexCount(); i += 3) {
        out += "f";
        for (int32_t k = 0; k < 3; ++k) {
            // OBJ counts from 1, so the indices 0, 1, 2 become "f 1/1/1 2/2/2 3/3/3".
            const std::string index = std::to_string(builder.index(i + k) + 1);
            out += " " + index + "/" + index + "/" + index;
        }
        out += "\n";
    }
    return out;
}

} // namespace ShapeDump
