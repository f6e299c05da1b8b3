#pragma once

#include "foundation/containers/List.h"
#include "picture/color/Color.h"

#include "Tarvik/Math/Vector.h"

namespace Picture {

// A point light to be baked into vertex colours: its inner colour holds out
// to radius x inner ratio, then fades linearly to the outer colour at the
// radius and stays there beyond it.
class BakedLight {
public:
    BakedLight() = default;
    BakedLight(const Tarvik::Math::Vector3& position, const Color& inner, const Color& outer, float radius,
               float innerRatio);

    Color shade(const Tarvik::Math::Vector3& point) const;

    Color mInner;
    Color mOuter;
    Tarvik::Math::Vector3 mPosition;
    float mRadius;
    float mInnerRatio;
};

// Lights that add to a dim base and shades that take away from it, baked
// once into the colours of a mesh (shapes and the field's terrain).
class BakedLightSet {
public:
    BakedLightSet() = default;
    BakedLightSet(const BakedLightSet&) = delete;
    BakedLightSet& operator=(const BakedLightSet&) = delete;

    void addLight(const Tarvik::Math::Vector3& position, const Color& inner, const Color& outer, float radius,
                  float innerRatio);
    void addShade(const Tarvik::Math::Vector3& position, const Color& inner, const Color& outer, float radius,
                  float innerRatio);
    void clear();

    // The lit colour at a point, never below the floor. Without added lights
    // the base is white, so a set of shades only darkens.
    void shade(Color& out, const Tarvik::Math::Vector3& point, const Color& floor) const;

private:
    List<BakedLight> mLights;
    List<BakedLight> mShades;
};

} // namespace Picture
