#include "foundation/Nml/Attribute.h"

#include "foundation/text/Number.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cstdio>
#include <cstring>

namespace Nml {

const char* Attribute::value(int32_t index) const
{
    const List<String>::Node* node = mValues.nodeAt(index < 0 ? 0 : index);
    return node ? node->mObject->text() : nullptr;
}

const String& Attribute::valueString(int32_t index) const
{
    static const String empty;
    const List<String>::Node* node = mValues.nodeAt(index < 0 ? 0 : index);
    return node ? *node->mObject : empty;
}

int32_t Attribute::intValue(int32_t index) const
{
    const char* text = value(index);
    return text ? parseInt(text) : 0;
}

float Attribute::floatValue(int32_t index) const
{
    const char* text = value(index);
    return text ? parseFloat(text) : 0.0f;
}

void Attribute::toVector3(Tarvik::Math::Vector3& vector) const
{
    const int32_t n = valueCount();
    if (n == 3) {
        vector.set(floatValue(0), floatValue(1), floatValue(2));
    } else if (n == 1) {
        vector = floatValue(0);
    }
}

void Attribute::set(const char* name, const char* values)
{
    mName.assign(name);
    setValues(values);
}

void Attribute::setValues(const char* text)
{
    if (!text) {
        return;
    }
    const char* piece = text;
    const char* p = text;
    for (;;) {
        if (*p == '\0' || *p == ',') {
            addValue(piece, static_cast<int32_t>(p - piece));
            if (*p == '\0') {
                return;
            }
            piece = ++p;
        } else if (Tarvik::isLeadByte(*p) && p[1] != '\0') {
            p += 2;
        } else {
            ++p;
        }
    }
}

void Attribute::addValue(const char* text)
{
    addValue(text ? text : "", text ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void Attribute::addValue(const char* text, int32_t length)
{
    mValues.addNew()->assign(text, length);
}

void Attribute::addValue(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(value));
    addValue(digits);
}

void Attribute::clear()
{
    mName.assign("");
    mValues.clear();
}

void Attribute::parse(const char* statement)
{
    clear();
    const char* p = statement;
    while (*p != '\0' && *p != ' ') {
        p += Tarvik::isLeadByte(*p) && p[1] != '\0' ? 2 : 1;
    }
    mName.assign(statement, static_cast<int32_t>(p - statement));
    while (*p == ' ') {
        ++p;
    }
    if (*p != '\0') {
        setValues(p);
    }
}

void Attribute::write(String& out) const
{
    std::string text;
    write(text);
    out.append(text.data(), static_cast<int32_t>(text.size()));
}

void Attribute::write(std::string& out) const
{
    if (mName.text()) {
        out += mName.text();
    }
    char separator = ' ';
    for (List<String>::Iterator it(mValues); !it.atEnd(); it.next()) {
        out += separator;
        if (it.current()->text()) {
            out += it.current()->text();
        }
        separator = ',';
    }
    out += ';';
}

} // namespace Nml
