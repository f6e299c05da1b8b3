#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Nml {
class Element;
}

namespace Picture {

// The surface colours of a draw, all RGB fractions. The colour blend says
// how much of an outer surface an inner one keeps when composed onto it.
class Surface {
public:
    Surface();
    void reset();

    // The surface keys of a material element, percentages; returns how many
    // were present.
    int32_t load(const Nml::Element& element);
    // Sends the colours to the graphics manager; true when the surface is
    // lit by itself (ambient not white, or some emission).
    bool apply() const;

    float colorBlend;
    Tarvik::Math::Vector3 ambient;
    Tarvik::Math::Vector3 emission;
    Tarvik::Math::Vector3 diffuse;
    Tarvik::Math::Vector3 specular;
    float sharpness;
    float transparency; // 1 = opaque
};

} // namespace Picture
