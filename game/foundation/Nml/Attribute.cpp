/*
 * Splits statements of the form "name v1,v2" into a name and values, and writes them back. Values
 * arrive by two paths: setValues cuts a text at its commas and hands each piece to addValue, while
 * readStatement in an arena copies the statement once and lets the name and values borrow pieces
 * of that copy. Both get their slots from reserveValues. mArena decides who owns the array and
 * texts, so it has to be set before anything is stored.
 */
#include "foundation/Nml/Attribute.h"

#include "foundation/Nml/ArenaText.h"
#include "foundation/text/Number.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Nml {

Attribute::~Attribute()
{
    // In an arena the texts and the array are the document's.
    if (!mArena) {
        delete[] mValues;
    }
}

const char* Attribute::value(int32_t index) const
{
    if (index < 0) {
        index = 0;
    }
    return index < mValueCount ? mValues[index].text() : nullptr;
}

const String& Attribute::valueString(int32_t index) const
{
    // Static, so the reference returned for a missing value outlives the call.
    static const String empty;
    if (index < 0) {
        index = 0;
    }
    return index < mValueCount ? mValues[index] : empty;
}

void Attribute::setName(const char* name)
{
    assignText(mName, name, name ? static_cast<int32_t>(std::strlen(name)) : 0, mArena);
}

void Attribute::set(const char* name, const char* values)
{
    setName(name);
    setValues(values);
}

void Attribute::reserveValues(int32_t count)
{
    if (count <= mValueCapacity) {
        return;
    }
    // Doubles from 4: a fifth value gives 8 slots, while asking for 11 with 4 slots gives exactly
    // 11.
    int32_t capacity = mValueCapacity > 0 ? mValueCapacity * 2 : 4;
    if (capacity < count) {
        capacity = count;
    }
    String* values;
    if (mArena) {
        values = mArena->allocateArray<String>(size_t(capacity));
        for (int32_t i = 0; i < capacity; ++i) {
            new (values + i) String();
        }
    } else {
        values = new String[capacity];
    }
    // Every slot moves, the ones that clear emptied too: their buffers serve
    // the next values.
    for (int32_t i = 0; i < mValueCapacity; ++i) {
        values[i].swap(mValues[i]);
    }
    // An outgrown arena array is left where it is until the arena gives its blocks back.
    if (!mArena) {
        delete[] mValues;
    }
    mValues = values;
    mValueCapacity = capacity;
}

void Attribute::setValues(const char* text)
{
    if (!text) {
        return;
    }
    const char* piece = text;
    const char* p = text;
    for (;;) {
        // The terminator closes a piece too, so "a,,b" adds three values and an empty text adds
        // one empty value.
        if (*p == '\0' || *p == ',') {
            addValue(piece, static_cast<int32_t>(p - piece));
            if (*p == '\0') {
                return;
            }
            // A lead byte directly before the NUL counts as one byte, which keeps the scan from
            // stepping over the terminator.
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
    if (!text || length < 0) {
        text = "";
        length = 0;
    }
    reserveValues(mValueCount + 1);
    assignText(mValues[mValueCount], text, length, mArena);
    ++mValueCount;
}

void Attribute::addValue(int32_t value)
{
    // The longest int32_t, "-2147483648", takes 12 bytes with its NUL.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(value));
    addValue(digits);
}

void Attribute::clear()
{
    assignText(mName, "", 0, mArena);
    mValueCount = 0;
}

void Attribute::parse(const char* statement)
{
    readStatement(statement, static_cast<int32_t>(std::strlen(statement)));
}

void Attribute::readStatement(const char* statement, int32_t length)
{
    // Parsing replaces the old values, whereas setValues appends to them.
    mValueCount = 0;
    const char* p = statement;
    while (*p != '\0' && *p != ' ') {
        p += Tarvik::isLeadByte(*p) && p[1] != '\0' ? 2 : 1;
    }
    const int32_t nameLength = static_cast<int32_t>(p - statement);
    while (*p == ' ') {
        ++p;
    }
    if (!mArena) {
        mName.assign(statement, nameLength);
        if (*p != '\0') {
            setValues(p);
        }
        return;
    }

    // In a document the statement is copied once into the arena and cut
    // there: a NUL after the name and in place of every separating comma,
    // and the name and each value keep their piece.
    char* copy = mArena->copyText(statement, length);
    // In "pos 1,2" the NUL lands on the space at index 3; for a bare name it lands on the
    // terminator.
    copy[nameLength] = '\0';
    mName.borrow(copy, nameLength + 1);
    if (*p == '\0') {
        return;
    }
    char* values = copy + (p - statement);
    char* const end = copy + length;
    // Pieces are counted first so that the array is reserved once, at full size. This loop and the
    // cutting loop below must step alike, or the cut would store past the reserved slots.
    int32_t pieces = 1;
    for (const char* q = values; q < end;) {
        if (*q == ',') {
            ++pieces;
            ++q;
        } else {
            q += Tarvik::isLeadByte(*q) && q[1] != '\0' ? 2 : 1;
        }
    }
    reserveValues(pieces);
    char* piece = values;
    for (char* q = values;;) {
        if (q >= end || *q == ',') {
            *q = '\0';
            // The capacity covers the piece and its own NUL, so a later text that fits is written
            // in place without reaching the next piece: "1" in "pos 1,2" gets 2.
            mValues[mValueCount++].borrow(piece, static_cast<int32_t>(q - piece) + 1);
            if (q >= end) {
                return;
            }
            piece = ++q;
        } else {
            q += Tarvik::isLeadByte(*q) && q[1] != '\0' ? 2 : 1;
        }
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
    // A space precedes the first value and commas the others; a name without values comes out as
    // "name;".
    char separator = ' ';
    for (int32_t i = 0; i < mValueCount; ++i) {
        out += separator;
        if (mValues[i].text()) {
            out += mValues[i].text();
        }
        separator = ',';
    }
    out += ';';
}

} // namespace Nml
