#pragma once

#include "database/Database.h"
#include "database/Race.h"
#include "foundation/containers/Array2D.h"

namespace Nml {
class Attribute;
}

// The races: enemy members and ring followers (resolved after every race is read).
class Database::RaceTable {
public:
    static constexpr const char* kPath = "src/data/race.txt";

    void load();

    int32_t count() const { return mRaces.count(); }
    // Null when i is outside the table.
    const Race* at(int32_t i) const;
    // By name, or null.
    const Race* find(const char* name) const;

private:
    Race* findRace(const char* name);
    // Every race of the ring gets itself and the two races after it; every
    // race must be in the ring and every ring name must name a race.
    void buildRing(const Nml::Attribute* ring);

    Array2D<Race> mRaces;
};
