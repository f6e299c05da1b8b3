/*
 * Turns an attribute's value into a number within bounds and keeps the first failure as a sentence
 * to be asked for once reading is done. The overloads all end in the one that takes an attribute
 * and explicit bounds: element forms look the attribute up first, declaration forms unpack their
 * fields. A failed read returns the fallback, so the caller can go on reading.
 */
#include "foundation/Nml/NumberCheck.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"

namespace Nml {

NumberCheck::NumberCheck(const char* place) : mPlace(place ? place : "")
{
}

int32_t NumberCheck::read(const Nml::Attribute* attribute, int32_t index, int32_t low, int32_t high, int32_t fallback)
{
    const char* text = attribute ? attribute->value(index) : nullptr;
    if (!text) {
        // The fallback decides whether a missing value is allowed: with 1 to 9 and fallback 0 it
        // fails, yet 0 is still returned, so results count only once passed() holds.
        if (fallback < low || fallback > high) {
            fail(attribute ? attribute->nameText() : "", "is missing");
        }
        return fallback;
    }
    int32_t value = 0;
    const NumberProblem problem = readNumber(&value, nullptr, text);
    if (problem != NumberProblem::None) {
        fail(attribute->nameText(),
             std::string(problem == NumberProblem::OutOfRange ? "is a number out of range: " : "is not a number: ") +
                 text);
        return fallback;
    }
    if (value < low || value > high) {
        fail(attribute->nameText(),
             "lies outside " + std::to_string(low) + " to " + std::to_string(high) + ": " + text);
        return fallback;
    }
    return value;
}

int32_t NumberCheck::read(const Nml::Element& element, const char* key, int32_t index, int32_t low, int32_t high,
                          int32_t fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    // Caught here because a null attribute has no name to report; the call below would record an
    // empty key.
    if (!attribute && (fallback < low || fallback > high)) {
        fail(key, "is missing");
        return fallback;
    }
    return read(attribute, index, low, high, fallback);
}

int32_t NumberCheck::read(const Nml::Attribute* attribute, const NumberDeclaration& number)
{
    return read(attribute, number.index, number.low, number.high, number.fallback);
}

int32_t NumberCheck::read(const Nml::Element& element, const NumberDeclaration& number)
{
    return read(element, number.key, number.index, number.low, number.high, number.fallback);
}

int32_t NumberCheck::readInt(const Nml::Attribute* attribute, int32_t index, int32_t fallback)
{
    return read(attribute, index, INT32_MIN, INT32_MAX, fallback);
}

int32_t NumberCheck::readInt(const Nml::Element& element, const char* key, int32_t index, int32_t fallback)
{
    return read(element, key, index, INT32_MIN, INT32_MAX, fallback);
}

void NumberCheck::fail(const char* key, const std::string& what)
{
    if (!mProblem.empty()) {
        return;
    }
    mProblem = mPlace;
    if (!mProblem.empty()) {
        mProblem += '.';
    }
    mProblem += key ? key : "";
    // This space keeps the reason non-empty, so passed() turns false even if place, key and what
    // are all empty.
    mProblem += ' ';
    mProblem += what;
}

} // namespace Nml
