#pragma once

#include "database/Database.h"
#include "foundation/containers/List.h"

#include <cstdint>

class Member;
class String;
namespace Nml {
class Attribute;
class Element;
class NumberCheck;
} // namespace Nml

// The characters of the game in progress: the roster of every character met,
// in the order they joined, and the five slots of the active party, each with
// a cell on the 3 x 5 formation grid. Filled slots are always the first ones
// and no member stands in two slots.
class Party {
public:
    static constexpr int32_t kSlotCount = 5;
    static constexpr int32_t kRowCount = 3;
    static constexpr int32_t kColumnCount = 5;

    struct Slot {
        // A roster member, or null for an empty slot.
        Member* member = nullptr;
        // The cell; meaningful only while member is set.
        int32_t row = 0;
        int32_t column = 0;
    };

    Party();
    Party(const Party&) = delete;
    Party& operator=(const Party&) = delete;
    // Deletes the roster's members.
    ~Party();

    // Empties the slots and the roster.
    void reset();

    int32_t memberCount() const;
    // i from 0 to 4.
    const Slot& slot(int32_t i) const { return mSlots[i]; }
    // The filled slot standing on the cell, or null; the formation screen
    // moves members by changing row and column through it.
    Slot* slotAt(int32_t row, int32_t column);
    Member* memberAt(int32_t row, int32_t column) const;
    // The first member in slot order with that short name, or null.
    Member* memberByName(const char* name) const;

    int32_t rosterCount() const { return mRoster.count(); }
    // The roster character with that full name, or null.
    Member* findInRoster(const char* fullName) const;

    // A character met for the first time joins the roster with three
    // quarters of the party's mean experience; it then takes the first empty
    // slot (row 0, the first column no other member uses), unless all five
    // are filled. A full name that no shell has stops the program.
    Member& addMember(const char* fullName);
    // Empties the first slot whose member has that short name.
    void removeByName(const char* name);
    // Empties the slot; the members behind it move down one slot and keep
    // their cells.
    void removeSlot(int32_t index);

    // Over the filled slots; 0 for an empty party.
    int32_t averageExperience() const;
    // How many equipment slots of the members in the five slots, or of the
    // whole roster, hold the tool.
    int32_t equippedCount(const Database::Tool* tool) const;
    int32_t rosterEquippedCount(const Database::Tool* tool) const;
    // Empties the first equipment slot holding the tool, members in slot
    // order; false when none does.
    bool unequip(const Database::Tool* tool);
    // Every member in the slots back to full EP.
    void refillEP();
    // The passives of every tool worn by the members in the slots.
    void collectPassives(Database::PassiveList& list) const;

    // The save element "party": one "member" attribute per filled slot (full
    // name, row, column) and one "ghost" child per roster character.
    void save(Nml::Element& element) const;
    // A save is outside input: an unknown shell or tool, a character twice,
    // more than five slots, a cell off the grid, two members on one cell or
    // no member at all leave the party as it was, with the reason in
    // problem.
    bool load(const Nml::Element& element, String& problem);
    // The numbers of a saved "party" through the check, and that one member
    // slot names a character of its roster, for a save that is only listed;
    // no name is looked up.
    static void checkSaved(const Nml::Element& element, Nml::NumberCheck& check);

private:
    bool loadInto(const Nml::Element& element, String& problem);
    // The row and column a member slot gives, through the check.
    static bool readCell(const Nml::Attribute& attribute, int32_t& row, int32_t& column, String& problem);

    List<Member> mRoster;
    Slot mSlots[kSlotCount];
};
