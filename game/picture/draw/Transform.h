#pragma once

#include "Tarvik/Math/Matrix.h"

#include <cstdint>

namespace Nml {
class Element;
}

namespace Picture {

// Rotation (degrees about x, y, z), scale and position (game units): the
// small value that draw states take their matrices from.
class Transform {
public:
    Transform();

    // world = translation (position in world units) x R x scale, with R =
    // rotateY, then rotateX, then rotateZ: a point is scaled, turned about
    // z, x, then y, and moved. R goes to rotation when asked for.
    void matrix(Tarvik::Math::Matrix34& world, Tarvik::Math::Matrix33* rotation = nullptr) const;
    // "rotate" (degrees), "scale" (percent) and "position"; returns how many
    // were present.
    int32_t load(const Nml::Element& element);

    Tarvik::Math::Vector3 rotation;
    Tarvik::Math::Vector3 scale;
    Tarvik::Math::Vector3 position;
};

} // namespace Picture
