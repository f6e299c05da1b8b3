#pragma once

#include "foundation/containers/PoolList.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {
class Element;
class NumberCheck;
class NumberTable;
} // namespace Nml

// The named state of a game in progress: integer and string variables and
// flags, declared by "src/data/map/head.txt" and kept in save files. Names
// are full dotted names ("site.レベル"); lookups take the first entry of the
// name in declaration order.
class VariableStore {
public:
    static constexpr const char* kDeclarationPath = "src/data/map/head.txt";

    struct IntegerVariable {
        String name;
        int32_t value = 0;
        // Kept over a new loop of the game.
        bool inheritable = false;
        // Stored as declared; the store gives it no meaning.
        bool isProtected = false;
    };

    struct StringVariable {
        String name;
        String value;
    };

    // A flag is on exactly while an entry of its name exists.
    struct Flag {
        String name;
    };

    // An integer's name with the place of its value, found by name once and
    // again only after integers were added to or removed from the store, or
    // when another store is read: a read through it costs no search while
    // the store keeps its shape, and never touches a place that is gone.
    class IntegerName {
    public:
        void assign(const char* name);
        // Null until a name is assigned.
        const char* text() const { return mName.text(); }
        // Null while no integer of the name is declared in the store.
        int32_t* find(const VariableStore& store) const;

    private:
        String mName;
        mutable uint64_t mLayout = 0;
        mutable int32_t* mValue = nullptr;
    };

    // A flag's name with whether it was on, asked again only after flags
    // were turned on or off in the store, or when another store is read.
    class FlagName {
    public:
        void assign(const char* name);
        bool isOn(const VariableStore& store) const;

    private:
        String mName;
        mutable uint64_t mLayout = 0;
        mutable bool mOn = false;
    };

    // Declares the variables of "head.txt"; the database must exist, as the
    // declarations add its named functions.
    VariableStore();
    VariableStore(const VariableStore&) = delete;
    VariableStore& operator=(const VariableStore&) = delete;

    // Forgets every variable and flag and declares those of "head.txt" again.
    void loadDeclarations();
    // A new loop: strings empty, integers 0 unless inheritable, no flags.
    void reset();

    // The value accessors stop the program, naming the variable, when no
    // variable of the name is declared.
    int32_t& integer(const char* name);
    int32_t integerValue(const char* name) const;
    // Null instead of stopping, for names the data may not have declared.
    int32_t* findIntegerValue(const char* name) const;
    IntegerVariable& addInteger(const char* name, bool inheritable, bool isProtected);
    // The number removed: 0 or 1.
    int32_t removeInteger(const char* name);

    const char* stringValue(const char* name) const;
    void setString(const char* name, const char* text);
    StringVariable& addString(const char* name);

    bool flag(const char* name) const;
    void flagOn(const char* name);
    void flagOff(const char* name);

    // Adds the children "integer", "string" and "boolean".
    void write(Nml::Element& element) const;
    // The saved integers' declarations ("flag.integer"): the money, the
    // progress, the energy and the sites' levels within what they stand for,
    // every other integer any int, as a script may set it so.
    static const Nml::NumberTable& savedIntegers();
    // The value an integer of the name holds when set to value: within the
    // range its declaration gives. Whatever sets a variable keeps it so, and
    // the writer keeps what is saved so.
    static int32_t kept(const char* name, int64_t value);
    // Declares from "head.txt", then takes the saved values (declaring what
    // the save names and "head.txt" does not); returns the number of flags.
    // Each saved integer is read once through the check, within its
    // declared range: a number written past it, or spelt so that it would
    // wrap round, fails the check and reads as 0.
    int32_t read(const Nml::Element& element, Nml::NumberCheck& check);
    // The same check of the saved integers of the element (the save's
    // "flag"), for a save that is only listed.
    static void checkIntegers(const Nml::Element& element, Nml::NumberCheck& check);

    int32_t integerCount() const { return mIntegers.count(); }
    int32_t stringCount() const { return mStrings.count(); }
    int32_t flagCount() const { return mFlags.count(); }
    const IntegerVariable* integerAt(int32_t i) const { return mIntegers.get(i); }

private:
    void declare(const Nml::Element& element, const String& inheritedPrefix, bool inheritable, bool isProtected);

    IntegerVariable* findInteger(const char* name) const;
    StringVariable* findString(const char* name) const;
    Flag* findFlag(const char* name) const;

    PoolList<StringVariable> mStrings;
    PoolList<IntegerVariable> mIntegers;
    PoolList<Flag> mFlags;
    // Change whenever an integer is added or removed (a flag turned on or
    // off), and are never the same for two stores, nor 0: a name looked up
    // keeps what it found while the layout stays.
    uint64_t mIntegerLayout = 0;
    uint64_t mFlagLayout = 0;
};
