#pragma once

#include <cstdint>
#include <string>

namespace Nml {
class Attribute;
class Element;
class NumberTable;
} // namespace Nml

// Where the data loaders are reading, so that bad data is reported with its
// document and record rather than written past an array. The loaders set it
// before each record; reading runs on the main thread only.
class DataContext {
public:
    // The document's name is copied: the caller's text may go at once.
    static void set(const char* document, int32_t record);
    static void setRecord(int32_t record);
    static void clear();

    // Stops the program: "<document> record <n>: <problem> "<name>"".
    [[noreturn]] static void fail(const char* problem, const char* name);

    // A problem the record gets past with a default: logged as
    // "Database : <document> record <n>: <problem> "<name>"", and the first
    // one kept, so that a checker refuses the data that the game plays on.
    // A document's first warnings are logged; the rest are counted in one
    // line when the document ends (clear, or a set naming another).
    static void warn(const char* problem, const char* name);
    // The first warning's line since the last clearWarnings; empty when none.
    static const std::string& firstWarning();
    static void clearWarnings();

    // Stops the program with the database's check for a name that its table
    // lacks (source "database", the line given, expression "0"), the
    // expression followed by the name and the record it was looked up from,
    // so that a data author sees which document names it; outside a loader,
    // only the name. The same text is logged first.
    [[noreturn]] static void failMissing(const char* kind, const char* name, int line);

    // The attribute or child that the record cannot do without. A required
    // attribute written without a value ("file;") is refused like a missing
    // one.
    static const Nml::Attribute& requireAttribute(const Nml::Element& element, const char* key);
    // Value 0 of an attribute that is read as text; one written without a
    // value stops the program, naming the attribute.
    static const char* text(const Nml::Attribute& attribute);
    // text, for an attribute that names a file of the game's tree: a ".."
    // segment, which could reach outside the game's folder, stops the
    // program naming the record.
    static const char* fileName(const Nml::Attribute& attribute);
    // The same for a value already read (null passes as it is).
    static const char* fileName(const char* value);
    static const Nml::Element& requireChild(const Nml::Element& element, const char* key);

    // Value index of the attribute by its declaration in the record's table
    // (the declaration of the attribute's name and that index): the
    // declaration's fallback when it has no such value. A text that is no
    // number, one the reader cannot hold, or one outside the declared range
    // stops the program naming the attribute and the text, rather than
    // playing a wrapped, half-read or senseless value. The float is the
    // reader's float result, which keeps fractions, within the same range.
    static int32_t intValue(const Nml::Attribute& attribute, const Nml::NumberTable& table, int32_t index = 0);
    static float floatValue(const Nml::Attribute& attribute, const Nml::NumberTable& table, int32_t index = 0);
    // The element's attribute of the key by its declaration; the fallback
    // when the element has none.
    static int32_t intValue(const Nml::Element& element, const char* key, const Nml::NumberTable& table);
    // Value 0 as a colour's 32 bits ("xff302820"), which no int range
    // holds; anything else stops the program likewise.
    static uint32_t colorValue(const Nml::Attribute& attribute);
};
