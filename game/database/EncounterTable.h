#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "database/Database.h"

namespace Nml {
class Element;
}

// One enemy of an encounter group with the two placement values the battle
// gives it.
struct EncounterMember {
    // Index in the database's enemy table.
    int32_t enemy = 0;
    int32_t first = 0;
    int32_t second = 0;
};

// A group of enemies an encounter may bring: fixed members and races whose
// members are drawn when the battle is set up.
struct EncounterGroup {
    EncounterGroup() = default;
    EncounterGroup(const EncounterGroup&) = delete;
    EncounterGroup& operator=(const EncounterGroup&) = delete;

    Array2D<const Database::Race*> races;
    Array2D<EncounterMember> members;
    // Weight of the group in the choice.
    float priority = 100.0f;
    // Fractions: the level offset for races and the two first-strike factors.
    float rank = 0.0f;
    float backAttack = 1.0f;
    float forestall = 1.0f;
};

// The random battles of a map site (or of a map document that replaces the
// site's). The field rolls it; this is its reader.
class EncounterTable {
public:
    EncounterTable() = default;
    EncounterTable(const EncounterTable&) = delete;
    EncounterTable& operator=(const EncounterTable&) = delete;

    // Empties the table, then reads an "encounter" element: "none", or no
    // "group" child, leaves it empty; otherwise "scene" and "frequency" (a
    // percentage) are required and each "group" child adds a group. Race and
    // enemy names must exist, members stand on the 3 x 5 field, and the
    // groups' priorities are not below 0 nor all 0.
    void read(const Nml::Element& element);

    Array2D<EncounterGroup> groups;
    // The roll's step threshold is 32 / frequency.
    float frequency = 1.0f;
    String scene;

private:
    static void readGroup(const Nml::Element& element, EncounterGroup& out);
};
