#pragma once

#include "database/Database.h"
#include "database/Tool.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"
#include "interface/menu/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

class ElementValues;
class Face;
class FactorValues;
class PlayState;
class String;
namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// One character instance: a party character made from a shell or an enemy
// made from an enemy type. It carries what outlives a battle (experience,
// EP, status, skills, equipment) and reads everything else through to its
// shell or enemy type, which, like the tools, belong to the database.
//
// The member stands on the foundation and the interface alone, so the flow
// layer's party, menus and scripts can hold and show members without the
// rest of the battle (which defines describeDefense, as it speaks through
// the play state).
class Member final : public Widget::GhostPanel {
public:
    using Abilities = std::vector<const Database::Ability*>;

    static constexpr int32_t kEquipmentSlots = 6;
    // Slots 0 to 2 take weapons ("ぶき"), 3 "あたま", 4 "あし", 5 "そのた".
    static constexpr int32_t kFirstArmourSlot = 3;
    // The experience at which a shell member reaches level 100.
    static constexpr int32_t kTopLevelExperience = 1333334;

    Member();

    // No shell or enemy type, no equipment, experience 0; status, skills and
    // EP stay as they are.
    void clear();
    // A party character joining with that experience: status and skills by
    // its level, the shell's starting equipment, EP full.
    void setUpFromShell(const Database::Shell& shell, int32_t experience);
    // An enemy at the level (held inside the type's level range) with its HP
    // multiplied by the grade; SP and EP are left as they are.
    void setUpFromEnemy(const Database::Enemy& enemy, int32_t level, float grade);

    const Database::Shell* shell() const { return mShell; }
    const Database::Enemy* enemyType() const { return mEnemy; }

    // Read through to the shell, else the enemy type.
    const String& name() const;
    const String& fullName() const;
    const Face* face() const;
    const Database::UnitPicture* unitPicture() const;
    const Database::Defense& defense() const;
    // Null for a shell member.
    const Database::AutoAbilityList* autoList() const;
    int32_t bareWeapon() const;
    int32_t bareProtector() const;
    // 0 to 100 by the experience for a shell member; an enemy's own level.
    int32_t level() const;

    int32_t ep() const { return mEP; }
    // Kept between 0 and the EP status value.
    void addEP(int32_t amount);

    // The way from the starting status to full growth, 0 to 1: the cube root
    // of 0.75 x experience, over 100.
    float levelFraction() const;
    // The shell's status at the member's level. Shell members only.
    void statusAtLevel(StatusValues& out) const;

    // What a unit of this member starts from: its defense added to the
    // unit's, and for an enemy its automatic abilities and passives.
    void collectDefense(Database::Defense& defenseOut, Database::Tool::AutoLists& autoLists,
                        Database::PassiveList& passives) const;
    // The shell's abilities whose status requirement the member meets and
    // whose condition holds, in the shell's order. Shell members only.
    void learnableAbilities(Abilities& out) const;
    // The abilities usable through the weapon in the slot, each once; empty
    // for an empty slot. Shell members only.
    void slotAbilities(Abilities& out, int32_t slot) const;
    // The defense values of the armour (slots 3 to 5) summed; its element
    // values and passives (when asked for) into the outputs, cleared first.
    int32_t armourDefense(ElementValues& elements, Database::PassiveList* passives) const;

    // Growth after a won battle: the experience gained (none at level 100),
    // each status value rising by chance toward the shell's value for the
    // new level and toward the strongest defeated enemies (enemyMaxima), and
    // each skill whose school the unit used (the first four usedFactors)
    // rising by chance. The gains are written to the two outputs, cleared
    // first. Shell members only.
    void grow(StatusValues& statusGains, SkillValues& skillGains, const StatusValues& enemyMaxima,
              int32_t experienceGain, const FactorValues& usedFactors);
    // One message window per non-zero value of the member's own defense,
    // elements then factors: the name and "に強い" or "に弱い".
    void describeDefense(PlayState& state) const;

    // The 2-D displays; (x, y) is the top-left corner on the virtual screen.
    // "EP" and the current over the maximum EP, light red below a quarter.
    void drawEP(int32_t x, int32_t y) const;
    // A 96 x 200 frame: the armour's defense sum and its element values.
    void drawDefense(int32_t x, int32_t y) const;
    // The unit picture's stand motion at time 0, turned to face the viewer
    // from above, centred on (x, y).
    void drawModel(int32_t x, int32_t y) const;
    // The 160 x 64 member panel: a window frame when withFrame, a
    // translucent white box over it when focused, then the model, the short
    // name, the maximum HP and the EP line.
    void drawPanel(int32_t x, int32_t y, bool withFrame, bool focused) const override;

    // The save element of a party character: "name", "experience", "EP",
    // six "tool" attributes, children "status" and "skill".
    void write(Nml::Element& element) const;
    // A save is outside input: a shell or tool the database does not hold,
    // or a value play never reaches, leaves the member as it was, and the
    // reason in problem.
    bool read(const Nml::Element& element, String& problem);
    // The numbers of a saved party character through the check, for a save
    // that is only listed: experience 0 and up, each status value 0 to the
    // tables' TableBounds::kStatus with HP from 1, each skill 0 to its top
    // level, EP 0 to the EP status value.
    static void checkSaved(const Nml::Element& element, Nml::NumberCheck& check);
    // Where a saved character's numbers stand in a refusal: "party.ghost "
    // and its name.
    static std::string savedPlace(const char* name);

    StatusValues status;
    SkillValues skills;
    const Database::Tool* equipment[kEquipmentSlots];
    // An enemy's level for an enemy member.
    int32_t experience;

private:
    void readSavedNumbers(const Nml::Element& element, Nml::NumberCheck& check);

    const Database::Shell* mShell;
    const Database::Enemy* mEnemy;
    int32_t mEP;
};
