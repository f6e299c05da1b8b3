/*
 * Turns the text of a picture document's attributes into ints, floats, switches, vectors and
 * colours, checked against a table of declarations. The number, switch and vector readers go
 * through readAs, which finds the declaration by attribute name and value index; readColor does
 * its own lookup. A text that can't be taken goes to refuse, which reports it with the document
 * being read, and the reader returns false.
 */
#include "picture/container/DocumentNumbers.h"

#include "picture/container/DocumentProblems.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"

#include <string>

namespace Picture {

namespace {

void refuse(const DocumentTable& table, NumberProblem problem, const Nml::Attribute& attribute, int32_t low,
            int32_t high, const char* text)
{
    reportDocumentProblem(std::string("Picture : ") + table.name() + " " +
                          describeNumberProblem(problem, attribute.nameText(), low, high) + " \"" + text +
                          "\", left out ( " + documentBeingRead() + " )");
}

template <class T> bool readAs(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, T& out)
{
    const char* text = attribute.value(index);
    if (!text) {
        return false;
    }
    // A negative index is looked up under value 0's declaration, though the text above was fetched
    // with the index as given.
    const Nml::NumberDeclaration& number = table.at(attribute.nameText(), index < 0 ? 0 : index);
    const NumberProblem problem = readWithin(number.low, number.high, out, text);
    if (problem != NumberProblem::None) {
        refuse(table, problem, attribute, number.low, number.high, text);
        return false;
    }
    return true;
}

} // namespace

// Makes one table per folder and record: two records over the three picture folders give six. All
// get the same numbers, so at and numbers ask just the first, which needs at least one record. The
// name is kept as a pointer and must outlive this object.
DocumentTable::DocumentTable(const char* name, std::initializer_list<const char*> records,
                             std::span<const Nml::NumberDeclaration> numbers)
    : mName(name)
{
    for (const char* folder : kPictureFolders) {
        for (const char* record : records) {
            mTables.push_back(std::make_unique<Nml::NumberTable>(folder, record, numbers));
        }
    }
}

bool readNumber(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, int32_t& out)
{
    return readAs(attribute, index, table, out);
}

bool readNumber(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, float& out)
{
    return readAs(attribute, index, table, out);
}

bool readNumber(const Nml::Element& element, const char* key, const DocumentTable& table, int32_t& out)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute && readAs(*attribute, 0, table, out);
}

bool readNumber(const Nml::Element& element, const char* key, const DocumentTable& table, float& out)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute && readAs(*attribute, 0, table, out);
}

bool readSwitch(const Nml::Attribute& attribute, int32_t index, const DocumentTable& table, bool& out)
{
    // Read as an int first, so -1 and 2 both switch on, and out is written only after a successful
    // read.
    int32_t value = 0;
    if (!readAs(attribute, index, table, value)) {
        return false;
    }
    out = value != 0;
    return true;
}

bool readVector(const Nml::Attribute& attribute, const DocumentTable& table, Tarvik::Math::Vector3& out)
{
    // Gathered here first, so that a refused z doesn't leave out with a new x and y. With
    // kTransformNumbers, a scale of 100, 200 and 200000 fails at z, past 100000, and out keeps all
    // three old values.
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (attribute.valueCount() == 3) {
        for (int32_t i = 0; i < 3; ++i) {
            if (!readAs(attribute, i, table, v[i])) {
                return false;
            }
        }
        out.set(v[0], v[1], v[2]);
        return true;
    }
    if (attribute.valueCount() == 1 && readAs(attribute, 0, table, v[0])) {
        out = v[0];
        return true;
    }
    return false;
}

bool readColor(const Nml::Attribute& attribute, const DocumentTable& table, uint32_t& out)
{
    const char* text = attribute.value(0);
    if (!text) {
        return false;
    }
    const Nml::NumberDeclaration& number = table.at(attribute.nameText());
    uint32_t bits = 0;
    // The declared range isn't passed to readBits; it only goes into the message when the text is
    // refused.
    const NumberProblem problem = readBits(&bits, text);
    if (problem != NumberProblem::None) {
        refuse(table, problem, attribute, number.low, number.high, text);
        return false;
    }
    out = bits;
    return true;
}

} // namespace Picture
