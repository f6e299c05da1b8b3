#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Picture {

// One of the picture manager's four point lights. The level eases towards
// its target each frame, so a light that nothing keeps lit fades out.
class Light {
public:
    Light();

    // A game position, stored in world units.
    void setPosition(const Tarvik::Math::Vector3& gamePosition);
    void setColor(const Tarvik::Math::Vector3& rgb) { mColor = rgb; }
    void setTargetLevel(float level) { mTargetLevel = level; }
    float effectiveIntensity() const { return mIntensity * mLevel; }

    // Sends this light to the graphics manager as light i, then eases the
    // level a twentieth of the way to its target.
    void apply(int32_t i);

    // The fixed roles of the four lights, applied every frame.
    void setKeyLight();
    void setUnderLight();
    void resetPointLight();
    // Beyond the look-at point, away from the eye (world units).
    void setBackLight(const Tarvik::Math::Vector3& eye, const Tarvik::Math::Vector3& lookAt);

    float intensity() const { return mIntensity; }
    const Tarvik::Math::Vector3& position() const { return mPosition; }
    const Tarvik::Math::Vector3& color() const { return mColor; }
    float level() const { return mLevel; }
    float targetLevel() const { return mTargetLevel; }

private:
    float mIntensity;
    Tarvik::Math::Vector3 mPosition;
    Tarvik::Math::Vector3 mColor;
    float mLevel;
    float mTargetLevel;
};

} // namespace Picture
