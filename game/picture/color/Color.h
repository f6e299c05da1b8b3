#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

// The game's colour: an alpha and red, green, blue fractions. set and the
// operations built on it keep every channel within 0 .. 1; lerp and *= do
// not, so a caller can overshoot on purpose and clamp later.
class Color {
public:
    // Opaque white.
    Color();
    Color(float alpha, float red, float green, float blue);
    explicit Color(uint32_t argb);

    void set(float alpha, float red, float green, float blue);
    void set(float alpha, const Tarvik::Math::Vector3& rgb);
    void setAlpha(float alpha);
    // The four 8-bit fields of A in bits 24-31, R 16-23, G 8-15, B 0-7.
    void setARGB(uint32_t argb);
    // The opaque, fully saturated colour of a hue in degrees (any range).
    void setHue(float hue);

    // Each channel x 255 truncated and limited to 0 .. 255, packed as ARGB.
    uint32_t toARGB() const;

    float alpha() const { return mAlpha; }
    Tarvik::Math::Vector3& rgb() { return mRgb; }
    const Tarvik::Math::Vector3& rgb() const { return mRgb; }

    // this = (1 - t) a + t b, unclamped.
    void lerp(float t, const Color& a, const Color& b);
    void max(const Color& other);
    Color& operator*=(const Color& other);
    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);

private:
    float mAlpha;
    Tarvik::Math::Vector3 mRgb; // x red, y green, z blue
};
