#pragma once

#include <string>

namespace Nml {
class Element;
}

namespace Picture {
class ShapeBuilder;
}

namespace ShapeDump {

// The batch element of that name, the first in document order at any depth
// (the first definition of a name is the one a picture container keeps);
// with a null name the first batch of all. Null when there is none.
const Nml::Element* findBatch(const Nml::Element& root, const char* name);

// The builder's mesh as Wavefront OBJ: positions in document units, texture
// coordinates in texture pixels (v downwards, as the texture is stored),
// normals, and 1-based faces wound counter-clockwise seen from the front.
// Numbers have four decimals, so that a shape's text changes only when its
// geometry does.
std::string toObj(const Picture::ShapeBuilder& builder, const char* title);

} // namespace ShapeDump
