#pragma once

#include "foundation/Nml/NumberTable.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace Nml {
class Attribute;
class Element;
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

// Where the game reads picture documents from: every document below these
// folders is one, and so are the lists there that the database reads the
// same elements from (a wall's "materials" and "animation").
inline constexpr const char* kPictureFolders[] = {"src/picture/", "src/system/", "src/face/"};

// The numbers of one kind of element of the picture documents, registered
// for each of their folders and each record path that names such an
// element (a shape is a "batch" or one of its "parts"). The name stands for
// the element in what a reader reports.
class DocumentTable {
public:
    DocumentTable(const char* name, std::initializer_list<const char*> records,
                  std::span<const Nml::NumberDeclaration> numbers);

    const char* name() const { return mName; }
    std::span<const Nml::NumberDeclaration> numbers() const { return mTables.front()->numbers(); }
    const Nml::NumberDeclaration& at(const char* key, int32_t index = 0) const
    {
        return mTables.front()->at(key, index);
    }

private:
    const char* mName;
    std::vector<std::unique_ptr<Nml::NumberTable>> mTables;
};

// The transform of a material, a shape and a collision shape: a turn, a
// scale and a place, each along x, y and z.
// clang-format off
inline constexpr Nml::NumberDeclaration kTransformNumbers[] = {
    {"position", 0, -kLargestLength, kLargestLength, 0, "a place along x"},
    {"position", 1, -kLargestLength, kLargestLength, 0, "a place along y"},
    {"position", 2, -kLargestLength, kLargestLength, 0, "a place along z"},
    {"rotate", 0, -kLargestDegrees, kLargestDegrees, 0, "a turn about x, in degrees"},
    {"rotate", 1, -kLargestDegrees, kLargestDegrees, 0, "a turn about y, in degrees"},
    {"rotate", 2, -kLargestDegrees, kLargestDegrees, 0, "a turn about z, in degrees"},
    {"scale", 0, -kLargestPercent, kLargestPercent, 100, "a scale along x, in percent"},
    {"scale", 1, -kLargestPercent, kLargestPercent, 100, "a scale along y, in percent"},
    {"scale", 2, -kLargestPercent, kLargestPercent, 100, "a scale along z, in percent"},
};
// clang-format on
// The place alone, which is all a collision shape's transform holds.
inline constexpr std::span<const Nml::NumberDeclaration> kPlaceNumbers{kTransformNumbers, 3};

// The numbers of picture documents, each read by its declaration in the
// table its reader keeps beside it (the table's records name the element,
// each declaration an attribute's value and its range). A value that is no
// number the reader holds, or that lies outside its range, is left out as
// if the document lacked it, so the reader keeps what it held; one line
// names the document being read, the record, the attribute and the text,
// and is kept as the document's problem, so that a checker refuses it.
// Each returns true when it stored a value.
bool readNumber(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, int32_t& out);
bool readNumber(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, float& out);
// The first attribute of the key in the element.
bool readNumber(const Nml::Element& element, const char* key, const DocumentTable& table, int32_t& out);
bool readNumber(const Nml::Element& element, const char* key, const DocumentTable& table, float& out);
// A switch: any number of its range, on when not 0.
bool readSwitch(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, bool& out);
// Three values give x, y and z, one value gives all three (by the
// declaration of value 0); any other count, or a value left out, leaves
// the vector as it is.
bool readVector(const Nml::Attribute& attribute, const DocumentTable& table, Tarvik::Math::Vector3& out);
// A colour's 32 bits, one term up to "xffffffff" or an int taken as its
// bits, by its declaration (whose range is the int's); anything else is
// left out and reported likewise.
bool readColor(const Nml::Attribute& attribute, const DocumentTable& table, uint32_t& out);

} // namespace Picture
