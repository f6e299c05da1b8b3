/*
 * Holds the game's named integers, strings and flags in three lists searched by full name, and
 * moves them to and from Nml documents. Declarations are loaded first, with names built from
 * nested classes, and a save is then laid over them. Adding or removing integers or flags draws a
 * fresh layout number, by which IntegerName and FlagName know whether an earlier lookup still
 * holds. One range table serves both directions: integers are clamped to it when written and
 * checked against it when read.
 */
#include "database/variables/VariableStore.h"

#include "database/Database.h"
#include "database/FunctionTable.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One count for every store, so that a layout names one store's shape.
std::atomic<uint64_t> gLastLayout{0};

// Counting up before returning makes the first number 1, so 0 stays free to mean "not looked up
// yet". The atomic step keeps two threads from drawing the same number.
uint64_t newLayout()
{
    return ++gLastLayout;
}

constexpr int32_t kStringBlock = 4;
constexpr int32_t kIntegerBlock = 32;
constexpr int32_t kFlagBlock = 16;
constexpr int32_t kNameCapacity = 256;

// What the game computes with is kept within what it stands for, so that
// no sum of them leaves the int range; a script may set any other integer
// to any int.
constexpr Nml::NumberDeclaration kSavedIntegers[] = {
    {"score", 0, 0, INT32_MAX, 0, "the money"},
    {"progress", 0, 0, TableBounds::kProgress, 0, "the story's progress in hundredths"},
    // Below 0 once a drain took more than was left.
    {"energy", 0, INT32_MIN, TableBounds::kEnergy, 0, "the energy left"},
    {".レベル", 0, 0, TableBounds::kEnemyLevel, 0, "a site's fixed enemy level"},
    {Nml::NumberDeclaration::kEveryOtherKey, 0, INT32_MIN, INT32_MAX, 0, "an integer a script sets as it likes"},
};
// The last entry answers for names the others do not list, so integers a script makes up also find
// a declaration here.
const Nml::NumberTable kSavedIntegerTable("save", "flag.integer", kSavedIntegers);

// Shared by read and checkIntegers, so listing a save and loading it judge its integers by the
// same ranges.
int32_t savedInteger(const Nml::Attribute& attribute, Nml::NumberCheck& check)
{
    return check.read(&attribute, kSavedIntegerTable.at(attribute.nameText()));
}

// As this never returns, callers can use their pointer right after the null test. A null name is
// shown as empty, since appending a null pointer to a std::string is undefined.
[[noreturn]] void undeclared(const char* kind, const char* name)
{
    const std::string message = std::string("VariableStore : no ") + kind + " variable is declared with the name \"" +
                                (name ? name : "") + "\"";
    Tarvik::dataRefused(__FILE__, __LINE__, message.c_str());
}

// ';', '{' and '}' end statements and elements of the save document; a
// string holding one would cut or unbalance it. Trail bytes of two-byte
// characters are left alone: the reader skips them whole.
std::string savedText(const char* name, const char* text)
{
    std::string out(text ? text : "");
    bool replaced = false;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // In Shift_JIS a trail byte can equal '{' (0x7B) or '}' (0x7D). The bytes 83 7B 3B are one
        // character and a ';': the pair is stepped over and only 3B becomes '_'. A lead byte that
        // ends the text has no partner to skip.
        if (Tarvik::isLeadByte(c) && i + 1 < out.size()) {
            ++i;
        } else if (c == ';' || c == '{' || c == '}') {
            out[i] = '_';
            replaced = true;
        }
    }
    if (replaced && gDebugStream.isCreated()) {
        gDebugStream << "VariableStore : ';', '{' or '}' saved as '_' in the string " << (name ? name : "")
                     << Tarvik::endl;
    }
    return out;
}

} // namespace

VariableStore::VariableStore() : mStrings(kStringBlock), mIntegers(kIntegerBlock), mFlags(kFlagBlock)
{
    loadDeclarations();
}

void VariableStore::loadDeclarations()
{
    mStrings.clear();
    mIntegers.clear();
    mFlags.clear();
    // Drawn here as well as in addInteger, because a document without integers would otherwise
    // leave cached names pointing at entries just cleared.
    mIntegerLayout = newLayout();
    mFlagLayout = newLayout();
    Nml::Document document;
    document.load(kDeclarationPath);
    String prefix(kNameCapacity);
    declare(document, prefix, false, false);
}

// Walks the class tree depth first and declares each element's own variables before those of its
// children. A class "site" with an int "レベル" declares "site.レベル"; a class without a name adds
// nothing to the prefix. Each call works on its own copy of the prefix, so siblings do not see
// each other's names.
void VariableStore::declare(const Nml::Element& element, const String& inheritedPrefix, bool inheritable,
                            bool isProtected)
{
    String prefix(kNameCapacity);
    prefix.assign(inheritedPrefix);
    if (const Nml::Attribute* name = element.findAttribute("name")) {
        prefix.append(name->value(0));
        prefix.append('.');
    }
    // Both marks pass down the tree: once an outer class has one, an inner class cannot take it
    // back. They are passed by value, so a mark on one class does not reach its siblings.
    inheritable = inheritable || element.findAttribute("inheritable");
    isProtected = isProtected || element.findAttribute("protected");

    String name(kNameCapacity);
    for (int32_t k = 0, n = element.attributeCount("int"); k < n; ++k) {
        name.assign(prefix);
        name.append(element.findAttribute("int", k)->value(0));
        addInteger(name.text(), inheritable, isProtected);
    }
    for (int32_t k = 0, n = element.attributeCount("str"); k < n; ++k) {
        name.assign(prefix);
        name.append(element.findAttribute("str", k)->value(0));
        // Strings take neither mark, so reset empties them even inside an inheritable class.
        addString(name.text());
    }
    const int32_t functionCount = element.attributeCount("func");
    if (functionCount > 0) {
        // Fetched only when the element has functions, so elements without them need no database
        // here.
        Database* database = Database::instance();
        ASSERT(database && "VariableStore : the database must exist before \"func\" declarations are read");
        for (int32_t k = 0; k < functionCount; ++k) {
            const Nml::Attribute& function = *element.findAttribute("func", k);
            name.assign(prefix);
            name.append(function.value(0));
            // A "func" attribute carries two values: the name, which gets the prefix, and the text
            // handed on with it unchanged.
            database->functions().add(name.text(), function.value(1));
        }
    }
    for (int32_t k = 0, n = element.childCount("class"); k < n; ++k) {
        declare(*element.findChild("class", k), prefix, inheritable, isProtected);
    }
}

// Integers keep their entries and only their values change, so the integer layout stays and cached
// places remain good. Flags lose their entries and therefore need a new layout. Integers that only
// a save declared stay declared, with value 0.
void VariableStore::reset()
{
    for (PoolList<StringVariable>::Iterator i(mStrings); !i.atEnd(); i.next()) {
        i.current()->value.assign("");
    }
    for (PoolList<IntegerVariable>::Iterator i(mIntegers); !i.atEnd(); i.next()) {
        if (!i.current()->inheritable) {
            i.current()->value = 0;
        }
    }
    mFlags.clear();
    mFlagLayout = newLayout();
}

// The reference allows writing and applies no range; a caller that needs the range passes its
// value through kept first. It must not be held across a removal of the variable or a reload of
// the declarations.
int32_t& VariableStore::integer(const char* name)
{
    IntegerVariable* variable = findInteger(name);
    if (!variable) {
        undeclared("integer", name);
    }
    return variable->value;
}

int32_t VariableStore::integerValue(const char* name) const
{
    const IntegerVariable* variable = findInteger(name);
    if (!variable) {
        undeclared("integer", name);
    }
    return variable->value;
}

int32_t* VariableStore::findIntegerValue(const char* name) const
{
    IntegerVariable* variable = findInteger(name);
    return variable ? &variable->value : nullptr;
}

// Does not look for an existing entry: a name added twice has two entries, and lookups reach only
// the first.
VariableStore::IntegerVariable& VariableStore::addInteger(const char* name, bool inheritable, bool isProtected)
{
    // A reused node keeps what it held: every field is set.
    IntegerVariable& variable = *mIntegers.addNew();
    variable.name.assign(name);
    variable.value = 0;
    variable.inheritable = inheritable;
    variable.isProtected = isProtected;
    mIntegerLayout = newLayout();
    return variable;
}

int32_t VariableStore::removeInteger(const char* name)
{
    IntegerVariable* variable = findInteger(name);
    if (!variable) {
        return 0;
    }
    // Makes each IntegerName search again instead of using the address of the removed entry. A
    // miss returns earlier and leaves cached lookups valid.
    mIntegerLayout = newLayout();
    return mIntegers.remove(variable);
}

const char* VariableStore::stringValue(const char* name) const
{
    const StringVariable* variable = findString(name);
    if (!variable) {
        undeclared("string", name);
    }
    // The stored text may be null, but callers always get a string they can read.
    return variable->value.text() ? variable->value.text() : "";
}

void VariableStore::setString(const char* name, const char* text)
{
    StringVariable* variable = findString(name);
    if (!variable) {
        undeclared("string", name);
    }
    variable->value.assign(text ? text : "");
}

VariableStore::StringVariable& VariableStore::addString(const char* name)
{
    StringVariable& variable = *mStrings.addNew();
    variable.name.assign(name);
    variable.value.assign("");
    return variable;
}

bool VariableStore::flag(const char* name) const
{
    return findFlag(name) != nullptr;
}

void VariableStore::flagOn(const char* name)
{
    // Keeps one entry per name, so that a single removal in flagOff is enough to turn the flag
    // off. Turning on a flag that is already on also leaves the layout, and with it the cached
    // answers, untouched.
    if (!findFlag(name)) {
        mFlags.addNew()->name.assign(name);
        mFlagLayout = newLayout();
    }
}

void VariableStore::flagOff(const char* name)
{
    if (Flag* found = findFlag(name)) {
        mFlags.remove(found);
        mFlagLayout = newLayout();
    }
}

void VariableStore::write(Nml::Element& element) const
{
    Nml::Element& integers = *element.addChild("integer");
    for (PoolList<IntegerVariable>::Iterator i(mIntegers); !i.atEnd(); i.next()) {
        // Whatever set it past its range, the save holds what its reader
        // takes back.
        const IntegerVariable& variable = *i.current();
        // Only the saved copy is limited; the live variable keeps its value. A score of -5 is
        // written as 0, while an energy of -5 is within its range and is written as it is.
        const int32_t saved = kept(variable.name.text(), variable.value);
        if (saved != variable.value && gDebugStream.isCreated()) {
            gDebugStream << "VariableStore : the integer " << variable.name.text() << " "
                         << std::to_string(variable.value) << " is saved as " << std::to_string(saved) << Tarvik::endl;
        }
        integers.addAttribute(variable.name.text(), saved);
    }
    Nml::Element& strings = *element.addChild("string");
    for (PoolList<StringVariable>::Iterator i(mStrings); !i.atEnd(); i.next()) {
        const StringVariable& variable = *i.current();
        // An empty string is written as a bare name. On reading it has no values, so the variable
        // is declared and keeps its empty text.
        if (variable.value.length() == 0) {
            strings.addAttribute(variable.name.text());
        } else {
            strings.addAttribute(variable.name.text(), savedText(variable.name.text(), variable.value.text()).c_str());
        }
    }
    Nml::Element& flags = *element.addChild("boolean");
    for (PoolList<Flag>::Iterator i(mFlags); !i.atEnd(); i.next()) {
        flags.addAttribute(i.current()->name.text());
    }
}

const Nml::NumberTable& VariableStore::savedIntegers()
{
    return kSavedIntegerTable;
}

// Takes 64 bits so that a sum can be formed before it is limited: a score of INT32_MAX plus 1
// comes back as INT32_MAX instead of wrapping.
int32_t VariableStore::kept(const char* name, int64_t value)
{
    return kSavedIntegerTable.at(name).clamped(value);
}

void VariableStore::checkIntegers(const Nml::Element& element, Nml::NumberCheck& check)
{
    if (const Nml::Element* integers = element.findChild("integer")) {
        for (PoolList<Nml::Attribute>::Iterator i(integers->attributes()); !i.atEnd(); i.next()) {
            // The value is dropped; what counts is what the check records. An element without an
            // "integer" child records nothing.
            savedInteger(*i.current(), check);
        }
    }
}

int32_t VariableStore::read(const Nml::Element& element, Nml::NumberCheck& check)
{
    // Must come first: it clears the old game's state, gives variables absent from the save their
    // empty values, and restores the inheritable and protected marks, which the save does not
    // hold.
    loadDeclarations();
    if (const Nml::Element* integers = element.findChild("integer")) {
        for (PoolList<Nml::Attribute>::Iterator i(integers->attributes()); !i.atEnd(); i.next()) {
            const Nml::Attribute& attribute = *i.current();
            IntegerVariable* variable = findInteger(attribute.nameText());
            if (!variable) {
                // Without the inheritable mark, an integer known only from the save goes back to 0
                // at the next reset.
                variable = &addInteger(attribute.nameText(), false, false);
            }
            variable->value = savedInteger(attribute, check);
        }
    }
    if (const Nml::Element* strings = element.findChild("string")) {
        for (PoolList<Nml::Attribute>::Iterator i(strings->attributes()); !i.atEnd(); i.next()) {
            const Nml::Attribute& attribute = *i.current();
            StringVariable* variable = findString(attribute.nameText());
            if (!variable) {
                variable = &addString(attribute.nameText());
            }
            // The writer split the text at its commas; joining the values
            // gives back the whole text.
            if (attribute.valueCount() > 0) {
                std::string joined(attribute.value(0) ? attribute.value(0) : "");
                for (int32_t v = 1; v < attribute.valueCount(); ++v) {
                    joined += ',';
                    joined += attribute.value(v) ? attribute.value(v) : "";
                }
                variable->value.assign(joined.c_str());
            }
        }
    }
    int32_t flags = 0;
    if (const Nml::Element* booleans = element.findChild("boolean")) {
        for (PoolList<Nml::Attribute>::Iterator i(booleans->attributes()); !i.atEnd(); i.next()) {
            flagOn(i.current()->nameText());
            ++flags;
        }
    }
    return flags;
}

void VariableStore::IntegerName::assign(const char* name)
{
    mName.assign(name);
    // No store has layout 0, so the next find searches for the new name.
    mLayout = 0;
}

// Caches the address, not the value, so changes made in place are seen without a search. A miss is
// cached too: null is returned until an integer is added or removed, which draws a new layout.
// Layouts are unique across stores, so one number also tells whether another store is being read;
// a name used on two stores in turn searches each time.
int32_t* VariableStore::IntegerName::find(const VariableStore& store) const
{
    if (mLayout != store.mIntegerLayout) {
        mValue = store.findIntegerValue(mName.text());
        mLayout = store.mIntegerLayout;
    }
    return mValue;
}

void VariableStore::FlagName::assign(const char* name)
{
    mName.assign(name);
    mLayout = 0;
}

bool VariableStore::FlagName::isOn(const VariableStore& store) const
{
    if (mLayout != store.mFlagLayout) {
        // The answer itself can be kept, since a flag changes only by gaining or losing its entry,
        // and both draw a new layout.
        mOn = store.flag(mName.text());
        mLayout = store.mFlagLayout;
    }
    return mOn;
}

VariableStore::IntegerVariable* VariableStore::findInteger(const char* name) const
{
    for (PoolList<IntegerVariable>::Iterator i(mIntegers); !i.atEnd(); i.next()) {
        if (i.current()->name.equals(name)) {
            return i.current();
        }
    }
    return nullptr;
}

VariableStore::StringVariable* VariableStore::findString(const char* name) const
{
    for (PoolList<StringVariable>::Iterator i(mStrings); !i.atEnd(); i.next()) {
        if (i.current()->name.equals(name)) {
            return i.current();
        }
    }
    return nullptr;
}

VariableStore::Flag* VariableStore::findFlag(const char* name) const
{
    for (PoolList<Flag>::Iterator i(mFlags); !i.atEnd(); i.next()) {
        if (i.current()->name.equals(name)) {
            return i.current();
        }
    }
    return nullptr;
}
