/*
 * Holds a colour as four float channels, converts it to and from packed 32-bit ARGB, and does hue,
 * blending and arithmetic on it. Most changes go through the four-channel set, which clamps; lerp,
 * max and *= write the channels directly. What those leave out of range is limited at the latest
 * when toARGB packs the colour.
 */
#include "picture/color/Color.h"

#include "picture/math/GameMath.h"

namespace {

uint32_t toByte(float channel)
{
    // Truncation towards zero, so 0.5 packs to 127; the bounds come first, as
    // a document's channel may lie past any int.
    const float value = channel * 255.0f;
    // Written as a negated comparison so that a NaN also ends here as 0 and never reaches the
    // cast.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255u : static_cast<uint32_t>(value);
}

float fromByte(uint32_t argb, int shift)
{
    // A field of 255 gives exactly 1.0, and 51 gives 0.2.
    return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
}

} // namespace

Color::Color() : mAlpha(1.0f), mRgb(1.0f, 1.0f, 1.0f) {}

Color::Color(float alpha, float red, float green, float blue)
{
    set(alpha, red, green, blue);
}

Color::Color(uint32_t argb)
{
    setARGB(argb);
}

void Color::set(float alpha, float red, float green, float blue)
{
    mAlpha = alpha > 1.0f ? 1.0f : alpha < 0.0f ? 0.0f : alpha;
    mRgb.set(red, green, blue);
    mRgb.min(Tarvik::Math::Vector3(1.0f));
    mRgb.max(Tarvik::Math::Vector3(0.0f));
}

void Color::set(float alpha, const Tarvik::Math::Vector3& rgb)
{
    set(alpha, rgb.x, rgb.y, rgb.z);
}

void Color::setAlpha(float alpha)
{
    set(alpha, mRgb);
}

void Color::setARGB(uint32_t argb)
{
    set(fromByte(argb, 24), fromByte(argb, 16), fromByte(argb, 8), fromByte(argb, 0));
}

void Color::setHue(float hue)
{
    // Brings any angle into one turn, so that one correction by 360 below is enough.
    const float h = GameMath::wrap(hue, 360.0f);
    float values[3];
    for (int i = 0; i < 3; ++i) {
        // Red, green and blue peak at 0, 120 and 240 degrees; d becomes the shorter way round to
        // that peak.
        float d = h - 120.0f * static_cast<float>(i);
        if (d > 180.0f) {
            d -= 360.0f;
        } else if (d < -180.0f) {
            d += 360.0f;
        }
        d = Tarvik::Math::abs(d);
        // A channel is full within 60 degrees of its peak and gone at 120. Hue 30 gives red 1,
        // green 0.5 and blue 0.
        const float value = (120.0f - d) / 60.0f;
        values[i] = value > 1.0f ? 1.0f : value < 0.0f ? 0.0f : value;
    }
    set(1.0f, values[0], values[1], values[2]);
}

uint32_t Color::toARGB() const
{
    // toByte never exceeds 255, so the four fields cannot run into each other.
    return toByte(mAlpha) << 24 | toByte(mRgb.x) << 16 | toByte(mRgb.y) << 8 | toByte(mRgb.z);
}

// A t outside 0 to 1 extrapolates. Either source may be this colour itself, as no channel is read
// after it is written.
void Color::lerp(float t, const Color& a, const Color& b)
{
    const float s = 1.0f - t;
    mAlpha = s * a.mAlpha + t * b.mAlpha;
    mRgb.set(s * a.mRgb.x + t * b.mRgb.x, s * a.mRgb.y + t * b.mRgb.y, s * a.mRgb.z + t * b.mRgb.z);
}

void Color::max(const Color& other)
{
    mAlpha = Tarvik::Math::max(mAlpha, other.mAlpha);
    mRgb.max(other.mRgb);
}

Color& Color::operator*=(const Color& other)
{
    mAlpha *= other.mAlpha;
    mRgb *= other.mRgb;
    return *this;
}

// The clamp makes the order of operations matter: 0.8 + 0.5 - 0.5 ends at 0.5, not 0.8.
Color& Color::operator+=(const Color& other)
{
    set(mAlpha + other.mAlpha, mRgb.x + other.mRgb.x, mRgb.y + other.mRgb.y, mRgb.z + other.mRgb.z);
    return *this;
}

Color& Color::operator-=(const Color& other)
{
    set(mAlpha - other.mAlpha, mRgb.x - other.mRgb.x, mRgb.y - other.mRgb.y, mRgb.z - other.mRgb.z);
    return *this;
}
