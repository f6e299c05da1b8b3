#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"

#include <vector>

namespace Nml {
class Element;
}

// A state an action adds (or recoils onto its user), with its level and its
// chance in percent.
class Database::StateAddition {
public:
    // "name" (empty: no state), "accuracy" (required), "level" (default 1).
    void read(const Nml::Element& element);

    const State* state = nullptr;
    int32_t level = 1;
    int32_t accuracy = 0;
};

// Own entries plus further lists merged in by reference: count and at run
// over the own entries first, then over each merged list in merge order. A
// merged list must outlive this one.
class Database::StateAdditionList {
public:
    StateAdditionList() = default;
    StateAdditionList(const StateAdditionList&) = delete;
    StateAdditionList& operator=(const StateAdditionList&) = delete;

    // One own entry per child named childName; merged lists stay.
    void read(const Nml::Element& element, const char* childName);

    int32_t count() const;
    // i must be below count.
    const StateAddition* at(int32_t i) const;

    // Appends q by reference when it has entries. A list never merges
    // itself: it would then count itself without end.
    void merge(const StateAdditionList& q);
    // Empties the own entries and forgets the merged lists.
    void clear();

private:
    Array2D<StateAddition> mOwn;
    std::vector<const StateAdditionList*> mMerged;
};
