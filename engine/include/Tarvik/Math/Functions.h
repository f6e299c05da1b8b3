#pragma once

#include <cmath>

namespace Tarvik {
namespace Math {

// Angles are degrees throughout the engine and the game.
constexpr float kDegreeToRadian = 0.017453292f;
constexpr float kRadianToDegree = 57.295776f;

inline float max(float a, float b) { return b < a ? a : b; }
inline float min(float a, float b) { return b > a ? a : b; }
inline float abs(float x) { return x < 0.f ? -x : x; }

inline float sqrt(float x) { return std::sqrt(x); }
inline float log10(float x) { return std::log10(x); }
inline float pow(float a, float b) { return std::pow(a, b); }

inline float sin(float degrees) { return std::sin(degrees * kDegreeToRadian); }
inline float cos(float degrees) { return std::cos(degrees * kDegreeToRadian); }
inline float tan(float degrees) { return std::tan(degrees * kDegreeToRadian); }
inline float atan2(float y, float x) { return std::atan2(y, x) * kRadianToDegree; }

// The ceiling of the square root, for 0 <= n < 2^31 (0 for anything below).
int integerSqrt(int n);

// The smallest prime strictly greater than n; 2 for every n below 2.
int nextPrime(int n);

// Writes digitCount upper-case hexadecimal digits of the value, most
// significant first, with no terminator. Returns digitCount.
int writeHex(char* buffer, unsigned value, int digitCount);
int writeHexByte(char* buffer, char character);

} // namespace Math
} // namespace Tarvik
