#pragma once

#include "database/Database.h"
#include "database/State.h"
#include "foundation/containers/Array2D.h"

// The states in document order; a state's position is its index in every
// StateFlags and state level array.
class Database::StateTable {
public:
    static constexpr const char* kPath = "src/data/state.txt";

    void load();

    int32_t count() const { return mStates.count(); }
    const State* at(int32_t i) const { return mStates.element(i); }

    // The first state with that ID and, when parameter >= 0, that parameter;
    // stops the program when there is none.
    int32_t indexOf(int32_t ID, int32_t parameter) const;
    // Stops the program when no state has the name.
    int32_t indexOfName(const char* name) const;
    // Null for a null or empty name; otherwise as indexOfName.
    const State* find(const char* name) const;
    // The count when the record is not one of this table's.
    int32_t indexOfRecord(const State* state) const;

private:
    Array2D<State> mStates;
};
