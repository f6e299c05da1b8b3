#pragma once

#include "foundation/text/String.h"
#include "picture/draw/DrawState.h"

#include <cstdint>

namespace Nml {
class Element;
}

namespace Picture {

// A named draw state from a "materials" element of a picture document;
// models and batches compose it onto the state they are drawn with.
class Material : public DrawState {
public:
    // Reads the surface keys, then the switches, then the transform, in that
    // order whatever the document's; the name is the container's to read.
    // Returns the number of attributes of the element.
    int32_t load(const Nml::Element& element);

    String name;
};

} // namespace Picture
