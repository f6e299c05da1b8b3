#include "database/values/DataContext.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/LineBound.h"
#include "foundation/text/Number.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"

#include <string>

namespace {

// A copy of the document's name: the name a loader hands over may be a
// string of its own that goes before the context is set again, as when a
// check the loader ran is thrown back to a checker or a fuzz program.
std::string gDocument;
bool gHasDocument = false;
int32_t gRecord = -1;
std::string gFirstWarning;
// The warnings of the document being read, and its name.
LineBound gWarningLines;
std::string gWarningDocument;

const std::string& documentName()
{
    static const std::string sNone = "(no document)";
    return gHasDocument ? gDocument : sNone;
}

// "<document> record <n>: <problem> "<name>"".
std::string describe(const char* problem, const char* name)
{
    std::string message = documentName();
    if (gRecord >= 0) {
        message += " record " + std::to_string(gRecord);
    }
    message += ": ";
    message += problem;
    message += " \"";
    message += name ? name : "";
    message += "\"";
    return message;
}

// Counts what the document's warnings left unsaid.
void endWarnings()
{
    const std::string line = gWarningLines.finish("Database", gWarningDocument);
    if (!line.empty() && gDebugStream.isCreated()) {
        gDebugStream << line << Tarvik::endl;
    }
}

} // namespace

void DataContext::set(const char* document, int32_t record)
{
    if (documentName() != (document ? document : "(no document)")) {
        endWarnings();
    }
    gHasDocument = document != nullptr;
    gDocument.assign(document ? document : "");
    gRecord = record;
}

void DataContext::setRecord(int32_t record)
{
    gRecord = record;
}

void DataContext::clear()
{
    endWarnings();
    gHasDocument = false;
    gDocument.clear();
    gRecord = -1;
}

void DataContext::fail(const char* problem, const char* name)
{
    Tarvik::dataRefused(__FILE__, __LINE__, describe(problem, name).c_str());
}

void DataContext::warn(const char* problem, const char* name)
{
    const std::string line = describe(problem, name);
    if (gFirstWarning.empty()) {
        gFirstWarning = line;
    }
    if (gWarningDocument != documentName()) {
        endWarnings();
        gWarningDocument = documentName();
    }
    if (gWarningLines.admit() && gDebugStream.isCreated()) {
        gDebugStream << "Database : " << line << Tarvik::endl;
    }
}

const std::string& DataContext::firstWarning()
{
    return gFirstWarning;
}

void DataContext::clearWarnings()
{
    gFirstWarning.clear();
}

void DataContext::failMissing(const char* kind, const char* name, int line)
{
    std::string missing = std::string("no ") + kind + " \"" + (name ? name : "") + "\"";
    if (gHasDocument) {
        missing += ", named by " + gDocument;
        if (gRecord >= 0) {
            missing += " record " + std::to_string(gRecord);
        }
    }
    if (gDebugStream.isCreated()) {
        gDebugStream << "Database : " << missing << Tarvik::endl;
    }
    Tarvik::dataRefused("database", line, ("0 (" + missing + ")").c_str());
}

const Nml::Attribute& DataContext::requireAttribute(const Nml::Element& element, const char* key)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    if (!attribute) {
        fail("missing attribute", key);
    }
    if (attribute->valueCount() == 0) {
        fail("attribute without a value", key);
    }
    return *attribute;
}

const char* DataContext::text(const Nml::Attribute& attribute)
{
    const char* value = attribute.value(0);
    if (!value) {
        fail("attribute without a value", attribute.nameText());
    }
    return value;
}

const char* DataContext::fileName(const Nml::Attribute& attribute)
{
    return fileName(text(attribute));
}

const char* DataContext::fileName(const char* value)
{
    if (value && Tarvik::FileIO::leavesGameFolder(value)) {
        fail("a file outside the game's folder", value);
    }
    return value;
}

const Nml::Element& DataContext::requireChild(const Nml::Element& element, const char* key)
{
    const Nml::Element* child = element.findChild(key);
    if (!child) {
        fail("missing element", key);
    }
    return *child;
}

namespace {

// Value index of the attribute within its declared range.
template <class T> T declaredNumber(const Nml::Attribute& attribute, const Nml::NumberTable& table, int32_t index)
{
    const Nml::NumberDeclaration& number = table.at(attribute.nameText(), index);
    const char* text = attribute.value(index);
    if (!text) {
        return static_cast<T>(number.fallback);
    }
    T value = 0;
    const NumberProblem problem = readWithin(number.low, number.high, value, text);
    if (problem != NumberProblem::None) {
        DataContext::fail(describeNumberProblem(problem, attribute.nameText(), number.low, number.high).c_str(), text);
    }
    return value;
}

} // namespace

int32_t DataContext::intValue(const Nml::Attribute& attribute, const Nml::NumberTable& table, int32_t index)
{
    return declaredNumber<int32_t>(attribute, table, index);
}

float DataContext::floatValue(const Nml::Attribute& attribute, const Nml::NumberTable& table, int32_t index)
{
    return declaredNumber<float>(attribute, table, index);
}

int32_t DataContext::intValue(const Nml::Element& element, const char* key, const Nml::NumberTable& table)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute ? intValue(*attribute, table) : table.at(key).fallback;
}

uint32_t DataContext::colorValue(const Nml::Attribute& attribute)
{
    const char* text = attribute.value(0);
    uint32_t bits = 0;
    const NumberProblem problem = readBits(&bits, text);
    if (problem != NumberProblem::None) {
        fail(describeNumberProblem(problem, attribute.nameText()).c_str(), text ? text : "");
    }
    return bits;
}
