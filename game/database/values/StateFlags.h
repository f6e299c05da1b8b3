#pragma once

#include "database/Database.h"

#include <cstdint>

namespace Nml {
class Attribute;
}

// One flag per state, by the state's position in the database's state table
// (which therefore holds at most kCount states).
class StateFlags {
public:
    static constexpr int32_t kCount = 33;

    StateFlags() : mFlags() {}

    // Clears, then takes the values in order: "全" sets every critical state,
    // "!" does the same and inverts the mark that the following names set
    // (true at first), and any other value is a state name that gets the mark.
    void read(const Nml::Attribute& attribute);

    void clear();
    void merge(const StateFlags& q);
    void setCritical();

    bool has(const Database::State* state) const;
    bool at(int32_t index) const { return mFlags[index] != 0; }
    void set(int32_t index, bool on) { mFlags[index] = on ? 1 : 0; }

private:
    uint8_t mFlags[kCount];
};
