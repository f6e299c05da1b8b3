/*
 * Works out colours for points lit by point lights. Each light gives a colour by distance alone;
 * the set starts from a base, adds its lights, subtracts its shades and applies the floor last.
 */
#include "picture/shape/BakedLight.h"

namespace Picture {

using Tarvik::Math::Vector3;

BakedLight::BakedLight(const Vector3& position, const Color& inner, const Color& outer, float radius,
                       float innerRatio)
    : mInner(inner), mOuter(outer), mPosition(position), mRadius(radius), mInnerRatio(innerRatio)
{
}

Color BakedLight::shade(const Vector3& point) const
{
    Vector3 offset;
    offset.setSub(point, mPosition);
    const float d = offset.length();
    const float inner = mRadius * mInnerRatio;
    float t = 1.f;
    // With radius 10 and inner ratio 0.4 the inner colour holds below 4, and distance 7 gives t =
    // 3 / 6 = 0.5. A ratio above 1 leaves no fade, and the inner colour reaches past the radius.
    if (d < inner) {
        t = 0.f;
    } else if (d < mRadius) {
        // inner <= d < radius, so the span is never 0 here.
        t = (d - inner) / (mRadius - inner);
    }
    Color result;
    result.lerp(t, mInner, mOuter);
    return result;
}

void BakedLightSet::addLight(const Vector3& position, const Color& inner, const Color& outer, float radius,
                             float innerRatio)
{
    mLights.add(new BakedLight(position, inner, outer, radius, innerRatio));
}

void BakedLightSet::addShade(const Vector3& position, const Color& inner, const Color& outer, float radius,
                             float innerRatio)
{
    mShades.add(new BakedLight(position, inner, outer, radius, innerRatio));
}

void BakedLightSet::clear()
{
    mLights.clear();
    mShades.clear();
}

void BakedLightSet::shade(Color& out, const Vector3& point, const Color& floor) const
{
    // Where lights shine, what they do not reach keeps a tenth of its colour.
    if (mLights.first()) {
        out.set(1.f, 0.1f, 0.1f, 0.1f);
    } else {
        out.set(1.f, 1.f, 1.f, 1.f);
    }
    // A light adds its outer colour at whatever distance, so only a black one leaves far points
    // unchanged; the shades below subtract theirs likewise.
    for (List<BakedLight>::Iterator i(mLights); !i.atEnd(); i.next()) {
        out += i.current()->shade(point);
    }
    for (List<BakedLight>::Iterator i(mShades); !i.atEnd(); i.next()) {
        out -= i.current()->shade(point);
    }
    out.max(floor);
}

} // namespace Picture
