/*
 * Keeps a list of the living number tables, finds the declaration for a key and value index, and
 * finds the elements a table's record path names. Constructors add to the list and destructors
 * take away from it, so all() shows the tables alive at that moment. For records(), the path is
 * cut into steps, which are then matched against the element tree one level at a time.
 */
#include "foundation/Nml/NumberTable.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

#include "Tarvik/Base/Assert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nml {

namespace {

// Built on first use, so that tables of any source file register whatever
// the order of their files' static construction.
std::vector<const NumberTable*>& registry()
{
    static std::vector<const NumberTable*> tables;
    return tables;
}

// One name of a record path: the element's name ("*" for any), and the
// attribute whose first value must be one of the values, when a selector
// follows it.
struct Step {
    std::string name;
    std::string key;
    std::vector<std::string> values;
};

// Empty parts are kept: "a||b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<Step> stepsOf(const std::string& path)
{
    std::vector<Step> steps;
    // An empty path must give no steps, so that collect returns the root itself; split would give
    // one step with an empty name.
    if (path.empty()) {
        return steps;
    }
    // The dots are cut before brackets are looked at, so a selector's values cannot contain a '.'.
    for (const std::string& part : split(path, '.')) {
        Step step;
        const std::size_t open = part.find('[');
        const std::size_t equals = part.find('=', open);
        if (open != std::string::npos && equals != std::string::npos && part.back() == ']') {
            step.name = part.substr(0, open);
            step.key = part.substr(open + 1, equals - open - 1);
            // In "batch[type=star|prism]" the bracket is at 5, the '=' at 10 and the size is 22,
            // so 10 characters from 11 on are split: "star" and "prism".
            step.values = split(part.substr(equals + 1, part.size() - equals - 2), '|');
        } else {
            step.name = part;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

bool takes(const Step& step, const Element& element)
{
    if (step.name != "*" && !(element.nameText() && step.name == element.nameText())) {
        return false;
    }
    if (step.key.empty()) {
        return true;
    }
    const Attribute* attribute = element.findAttribute(step.key.c_str());
    const char* value = attribute ? attribute->value(0) : nullptr;
    return value && std::find(step.values.begin(), step.values.end(), value) != step.values.end();
}

void collect(Element& element, const std::vector<Step>& steps, std::size_t from, bool anyDepth,
             std::vector<Element*>& out)
{
    // Every step has matched, so this element is a result; nothing below it is searched from here.
    if (from == steps.size()) {
        out.push_back(&element);
        return;
    }
    for (int32_t i = 0; i < element.childCount(); ++i) {
        Element& child = *element.child(i);
        if (takes(steps[from], child)) {
            collect(child, steps, from + 1, false, out);
        }
        // The same child is also searched from the first step, matched or not, so records nested
        // in one another are found. After a first match anyDepth is false, and each later name
        // must be a direct child.
        if (anyDepth) {
            collect(child, steps, from, true, out);
        }
    }
}

} // namespace

int32_t NumberDeclaration::clamped(int64_t value) const
{
    // The 64-bit parameter lets a sum beyond int32_t arrive unwrapped: 3000000000 against 0 to 99
    // gives 99. std::clamp needs low not above high.
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

// The names and the numbers are kept by pointer, not copied, so they must outlive the table.
NumberTable::NumberTable(const char* document, const char* record, std::span<const NumberDeclaration> numbers)
    : mDocument(document ? document : ""), mRecord(record ? record : ""), mNumbers(numbers)
{
    registry().push_back(this);
}

NumberTable::~NumberTable()
{
    std::vector<const NumberTable*>& tables = registry();
    // The constructor called registry() before it finished, so for a static table the list is
    // destroyed later than the table and is still usable here.
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

const NumberDeclaration* NumberTable::find(const char* key, int32_t index) const
{
    const NumberDeclaration* ending = nullptr;
    const NumberDeclaration* other = nullptr;
    const std::size_t length = key ? std::strlen(key) : 0;
    for (const NumberDeclaration& number : mNumbers) {
        if (number.index != index) {
            continue;
        }
        if (key && std::strcmp(number.key, key) == 0) {
            return &number;
        }
        // '.' is never the trail byte of a two-byte character, so an ending
        // that starts with it starts on a character of the key.
        const std::size_t size = std::strlen(number.key);
        // Key ".lv" matches "a.lv" by comparing from offset 4 - 3 = 1. The loop goes on after such
        // a match, because an exact key further down still wins.
        if (!ending && number.key[0] == '.' && size < length && std::strcmp(key + length - size, number.key) == 0) {
            ending = &number;
        }
        if (!other && std::strcmp(number.key, NumberDeclaration::kEveryOtherKey) == 0) {
            other = &number;
        }
    }
    return ending ? ending : other;
}

const NumberDeclaration& NumberTable::at(const char* key, int32_t index) const
{
    const NumberDeclaration* number = find(key, index);
    if (!number) {
        Tarvik::assertionFailed(__FILE__, __LINE__,
                                (std::string("NumberTable : ") + mDocument + " " + mRecord + " declares no number " +
                                 (key ? key : "") + "," + std::to_string(index))
                                    .c_str());
    }
    return *number;
}

std::vector<Element*> NumberTable::records(Element& root) const
{
    std::string path = mRecord;
    const bool anyDepth = path.rfind("*.", 0) == 0;
    if (anyDepth) {
        path.erase(0, 2);
    }
    std::vector<Element*> out;
    collect(root, stepsOf(path), 0, anyDepth, out);
    return out;
}

std::span<const NumberTable* const> NumberTable::all()
{
    // The span looks into the list itself, so it must not be held while a table is created or
    // destroyed.
    return registry();
}

} // namespace Nml
