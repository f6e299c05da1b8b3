#pragma once

#include "foundation/containers/Arena.h"
#include "foundation/text/String.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>
#include <string>

namespace Nml {

// A named statement of a document with its list of text values: "name v1,v2;".
// An attribute of a document keeps its texts in the document's arena; one of
// its own keeps them on the heap.
class Attribute {
public:
    Attribute() = default;
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;
    ~Attribute();

    const String& name() const { return mName; }
    const char* nameText() const { return mName.text(); }

    int32_t valueCount() const { return mValueCount; }
    // A negative index reads value 0 (readers pass -1 for the first value);
    // past the end there is no text (null).
    const char* value(int32_t index) const;
    // Past the end: an empty string.
    const String& valueString(int32_t index) const;
    // No reader takes a value as some number: each reads it against the
    // range of what it stands for (foundation/text/Number.h, NumberTable.h).

    void setName(const char* name);
    void set(const char* name, const char* values);
    // Appends the pieces of text cut at every ',' (empty pieces too).
    void setValues(const char* text);
    void addValue(const char* text);
    void addValue(const char* text, int32_t length);
    void addValue(int32_t value);
    void clear();

    // "name values": the name ends at the first space, the spaces after it
    // are skipped, the rest is split into values.
    void parse(const char* statement);
    void write(String& out) const;
    void write(std::string& out) const;

private:
    friend class Element;
    friend class Reader;

    // The arena of the document the attribute belongs to; set once, when the
    // element takes the attribute.
    void adopt(Arena* arena) { mArena = arena; }
    // parse for a statement of length bytes followed by a NUL.
    void readStatement(const char* statement, int32_t length);
    // Room for count values in all.
    void reserveValues(int32_t count);

    String mName;
    // Kept by clear for the next values, whose texts then reuse their buffers.
    String* mValues = nullptr;
    int32_t mValueCount = 0;
    int32_t mValueCapacity = 0;
    Arena* mArena = nullptr;
};

} // namespace Nml
