#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "database/Database.h"

namespace Nml {
class Element;
}

// A group of enemy types from which encounters are drawn, joined to other
// races by the ring of "src/data/race.txt".
class Database::Race {
public:
    Race() = default;
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // "name" and at least one "member" are required; every member must name
    // an enemy type.
    void read(const Nml::Element& element);

    // The member for the strength x (0 the weakest; the members are spread
    // over 0 .. 1.1 with a random lift of up to 0.1). offset and fraction
    // may be null.
    const Enemy* pickMember(float x, float* offset, float* fraction) const;
    const Enemy* pickMember(float x) const { return pickMember(x, nullptr, nullptr); }
    // A uniformly drawn race of the ring (this race comes first in it).
    const Race* randomRingRace() const;

    Array2D<const Enemy*> members;
    String name;
    // Not owned; filled by the race table once every race is read.
    Array2D<const Race*> ring;
};
