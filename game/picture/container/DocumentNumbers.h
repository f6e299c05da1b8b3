#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Nml {
class Attribute;
class Element;
class NumberTable;
} // namespace Nml

namespace Picture {

// The ranges the picture documents' tables share, each far past what a
// picture holds and far inside what a float keeps whole.
// A length or place in a picture's units or in texels; a picture spans a
// few thousand.
inline constexpr int32_t kLargestLength = 1000000;
// A scale or a share in percent: a thousand times either way.
inline constexpr int32_t kLargestPercent = 100000;
// An angle in degrees: ten turns either way.
inline constexpr int32_t kLargestDegrees = 3600;
// A time in frames: over four hours at sixty a second.
inline constexpr int32_t kLargestFrames = 1000000;
// A switch is on for any number but 0, so each is one.
inline constexpr int32_t kSwitchLow = INT32_MIN;
inline constexpr int32_t kSwitchHigh = INT32_MAX;

// The numbers of picture documents, each read by its declaration in the
// table its reader keeps beside it (the table's record names the element,
// each declaration an attribute's value and its range). A value that is no
// number the reader holds, or that lies outside its range, is left out as
// if the document lacked it, so the reader keeps what it held; one line
// names the document being read, the record, the attribute and the text,
// and is kept as the document's problem, so that a checker refuses it.
// Each returns true when it stored a value.
bool readNumber(const Nml::Attribute& attribute, int32_t index, const Nml::NumberTable& table, int32_t& out);
bool readNumber(const Nml::Attribute& attribute, int32_t index, const Nml::NumberTable& table, float& out);
// The first attribute of the key in the element.
bool readNumber(const Nml::Element& element, const char* key, const Nml::NumberTable& table, int32_t& out);
bool readNumber(const Nml::Element& element, const char* key, const Nml::NumberTable& table, float& out);
// A switch: any number of its range, on when not 0.
bool readSwitch(const Nml::Attribute& attribute, int32_t index, const Nml::NumberTable& table, bool& out);
// Three values give x, y and z, one value gives all three (by the
// declaration of value 0); any other count, or a value left out, leaves
// the vector as it is.
bool readVector(const Nml::Attribute& attribute, const Nml::NumberTable& table, Tarvik::Math::Vector3& out);
// A colour's 32 bits, one term up to "xffffffff" or an int taken as its
// bits; anything else is left out and reported likewise.
bool readColor(const Nml::Attribute& attribute, const Nml::NumberTable& table, uint32_t& out);

} // namespace Picture
