#pragma once

#include <cstdint>
#include <string>

namespace Nml {
class Attribute;
class Element;
struct NumberDeclaration;

// Reads the numbers of a document that must not end the game when damaged
// (a save): each through readNumber, so that no spelling (a hex term, a step
// that wraps) reads as another value, and against the bound of what it holds.
// The first number that fails is kept, named by its place and attribute; the
// reads after it go on, so that a reader asks once, at its end.
class NumberCheck {
public:
    // The place names the element in the reason: "field", "party.ghost 剣士アルト".
    explicit NumberCheck(const char* place = "");

    // Value index of the attribute, in low..high. A missing attribute or
    // value reads as fallback, which keeps the bound too: a count of none is
    // refused whether written as 0 or left out.
    int32_t read(const Nml::Attribute* attribute, int32_t index, int32_t low, int32_t high, int32_t fallback = 0);
    int32_t read(const Nml::Element& element, const char* key, int32_t index, int32_t low, int32_t high,
                 int32_t fallback = 0);
    // The number as its declaration (NumberTable.h) gives it: its value
    // index, its range and its fallback; for the Element form, its key too.
    int32_t read(const Nml::Attribute* attribute, const NumberDeclaration& number);
    int32_t read(const Nml::Element& element, const NumberDeclaration& number);
    // Value index as a whole int, whatever its size.
    int32_t readInt(const Nml::Attribute* attribute, int32_t index, int32_t fallback = 0);
    int32_t readInt(const Nml::Element& element, const char* key, int32_t index, int32_t fallback = 0);

    // Records a bound that joins two values (a thread position within its
    // queue), unless a number failed first.
    void fail(const char* key, const std::string& what);
    void setPlace(const std::string& place) { mPlace = place; }
    const std::string& place() const { return mPlace; }

    bool passed() const { return mProblem.empty(); }
    // "<place>.<attribute> ...": what failed first; empty when all passed.
    const std::string& problem() const { return mProblem; }

private:
    std::string mPlace;
    std::string mProblem;
};

} // namespace Nml
