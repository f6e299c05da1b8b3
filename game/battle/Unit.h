#pragma once

#include "battle/ReservedAction.h"
#include "battle/StateSet.h"
#include "database/Defense.h"
#include "database/PassiveList.h"
#include "database/Services.h"
#include "database/Tool.h"
#include "database/values/BattleValues.h"
#include "database/values/FactorValues.h"
#include "database/values/StatusValues.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>
#include <vector>

class Battle;
class BattleAction;
class Member;
namespace Picture {
class Instance;
class Model;
} // namespace Picture

// One combatant: a member standing on a cell of one side of a battle, with
// its current HP and SP, its effective values after equipment, passives,
// states, temporary modifiers and formation, its model in the battle's
// instance pool, its reserved actions and its result messages waiting to be
// shown. The battle owns its units; a unit made without a battle (the camp's
// status screen) only shows effective values and has no model.
//
// hp and sp stay between 0 and the member's own maxima through
// clampPoints, which the battle runs for every unit right after recomputing
// them all.
class Unit {
public:
    // Something that pops up over the unit when a result lands; shown one
    // every 70 frames.
    class ResultMessage {
    public:
        static constexpr int32_t kFrames = 70;

        virtual ~ResultMessage() = default;
        virtual void show(Unit& unit, const Tarvik::Math::Vector3& position) = 0;

        int32_t frames = kFrames;
    };

    // A floating number; -1 shows "miss".
    class DamageMessage : public ResultMessage {
    public:
        DamageMessage(int32_t amount, uint32_t color, bool large, float lift);
        void show(Unit& unit, const Tarvik::Math::Vector3& position) override;

        int32_t amount;
        uint32_t color;
        bool large;
        float lift;
    };

    // A stack of marks, 32 units apart upward.
    class StateMessage : public ResultMessage {
    public:
        StateMessage(Picture::Model* model, int32_t count);
        void show(Unit& unit, const Tarvik::Math::Vector3& position) override;

        Picture::Model* model;
        int32_t count;
    };

    // hp and sp are full, capped to 24 bits, until the next clamp.
    static constexpr int32_t kFullPoints = 16777215;

    // Side 0 for a member from a shell, else 1; no cell. With a battle the
    // unit takes an instance of its pool. Starts with full HP and SP.
    Unit(Member* member, Battle* battle);
    ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // HP and SP full until clamped, no charge, recoil or reservation, states
    // and modifiers cleared (the modifier counters stay).
    void reset();
    void clampPoints();
    // Rebuilds the member from the enemy type at the play state's encounter
    // level and the grade, and brings the unit back whole with a white flash.
    void setUpAsEnemy(const Database::Enemy& enemy, float grade);
    // The fall: revival (state ID 204) or metamorphosis may bring it back;
    // charge, recoil, reservations, states and modifiers are gone either way.
    void onDefeated();

    bool isAlive() const { return hp > 0; }
    // 0 for a member whose maximum HP is 0 or less.
    float hpRatio() const;
    bool isPinch() const { return hpRatio() < 0.25f; }
    // The member's equipment in slot 0, 1 or 2, else null.
    const Database::Tool* weaponInSlot(int32_t slot) const;
    const Database::Tool* weapon() const { return weaponInSlot(weaponSlot); }
    // The member's short name or the nick name.
    bool matchesName(const char* text) const;
    // A dead unit is immune to every state.
    bool isImmune(const Database::State& state) const;
    // Needs a battle.
    bool isRear() const;
    // Alive, not paralysed, not resting from a recoil, and not held still by
    // another unit's state ID 302.
    bool canAct() const;
    // The unit as the database's automatic triggers hold it (UnitServices.cpp
    // turns the handle back into the unit).
    const DatabaseServices::UnitHandle& triggerHandle() const
    {
        return reinterpret_cast<const DatabaseServices::UnitHandle&>(*this);
    }

    // What the ability costs this unit: nothing for 術 under state ID 104.
    struct Cost {
        int32_t sp;
        int32_t ep;
    };

    // However an enemy's behaviour draws or repeat states pile up, a unit
    // holds no more reservations than this in a turn.
    static constexpr int32_t kReservationLimit = 32;

    // Queues the ability repeatCount times at the cell, only the first entry
    // paying, up to kReservationLimit entries in all; the first reservation
    // of a turn also takes the weapon slot and starts the charge (none under
    // state ID 302). Returns the entries made.
    int32_t reserve(int32_t slot, const Database::Ability& ability, int32_t targetSide, int32_t targetX,
                    int32_t targetY);
    // 術 is repeated by state ID 301, everything by state ID 302.
    int32_t repeatCount(const Database::Ability& ability) const;
    Cost abilityCost(const Database::Ability& ability) const;
    // Enemies always can; the party pays from its SP and its member's EP.
    bool canPay(const Database::Ability& ability) const;
    // Payable, not 術 while mad, and the ability's expression holds.
    bool canUse(const Database::Ability& ability) const;
    bool isCharging() const;
    bool needsCommand() const { return canAct() && reserved.count() == 0; }
    // The command menus open for these; the enemy behaviour decides the rest.
    bool needsPlayerCommand() const { return side != 1 && needsCommand(); }
    // The first reservation can fire now: its charge is over, it is still
    // usable, and it is active (automatic false) or not (automatic true).
    bool isReadyToFire(bool automatic) const;
    // (Speed + 1)(1 - r^2) + 256 plus the waiting ability's speed, r drawn in
    // [0, 1); never below 0.
    float turnOrderValue() const;
    // A living unit the ability can reach: the first for the party, a draw
    // weighted by distance for an enemy. False, leaving the cell as it is,
    // when no living unit is in reach.
    bool chooseTarget(const Database::Ability& ability, int32_t& targetSide, int32_t& targetX,
                      int32_t& targetY) const;

    // Automatic answers to an action that reached this unit, each a new
    // action already resolved, or null. The trigger must fire for the
    // action's factors; a counter answers any result, a final attack only
    // the blow that fells the unit, and a smart trigger only damage. An
    // ability with 反射 answers with the incoming ability. The answered
    // result is reduced by the trigger's parry.
    BattleAction* tryAutomatic(BattleAction& action, int32_t slot, const Database::Ability& ability,
                               const Database::AutoTrigger& trigger);
    // With the ability's own trigger.
    BattleAction* tryAutoAbility(BattleAction& action, int32_t slot, const Database::Ability& ability);
    // The battle-wide field effect's ability.
    BattleAction* tryFieldAutomatics(BattleAction& action);
    // The first answer of the states 201, 202, 203 and 206 (from level 3).
    BattleAction* tryStateAutomatics(BattleAction& action);
    // The first answer of the automatic lists of the equipment and the
    // enemy type.
    BattleAction* tryEquippedAutomatics(BattleAction& action);
    // Appends this unit's answers to the first action of the list: the
    // field's, the waiting non-active reservation's (which stays), the
    // states' and the equipment's, in this order.
    void collectAutomatics(List<BattleAction>& actions);
    // The abilities of the automatic lists whose pursuit triggers fire for
    // the actor's own action of those factors.
    void collectPursuits(std::vector<const Database::Ability*>& out, const FactorValues& factors) const;

    // World positions, game units. The model operations need an instance.
    Tarvik::Math::Vector3 cellPosition() const;
    Tarvik::Math::Vector3 position() const;
    const Database::UnitPicture* unitPicture() const;
    // The unit picture's size number; 256 is scale 1.
    float size() const;
    float scale() const;
    // The local direction times half the size, through the instance's world
    // transform brought up to date.
    Tarvik::Math::Vector3 localPoint(const Tarvik::Math::Vector3& direction) const;
    Tarvik::Math::Vector3 bottomPoint() const;
    Tarvik::Math::Vector3 topPoint() const;
    // The bottom point lands on the point.
    void moveTo(const Tarvik::Math::Vector3& point);
    void turnToward(const Tarvik::Math::Vector3& point);
    void ensureInstance();
    // On its cell, in its idle motion, facing the middle of the other side's
    // rear row.
    void pose();
    // The nearest free cell of the side to the clamped cell; a full side
    // shares the clamped cell. Without a battle the unit keeps no cell.
    void placeAt(int32_t x, int32_t y);

    // Status, defense, automatic lists, passives and battle values from the
    // member, the equipment, the states, the modifiers and the formation.
    void recompute();

    // One effect of an action result, a self-effect or a script: IDs 1 to
    // 10 without a timer act at once, every other state goes to the state
    // set.
    void applyEffect(const Database::State& state, int32_t amount);
    // The name, HP and strong and weak points as message windows; the camera
    // turns to the unit.
    void showStatus();
    int32_t poisonDamage() const;
    int32_t autoRecovery() const;
    // Unfired reservations dropped, modifiers run down, states decay.
    void endTurn();

    // The motions of the unit picture, each with its fallbacks; the one
    // already playing goes on.
    void playMotion(const char* name);
    void playStand();
    // Also attaches the picture's "appear" animation.
    void appear();
    void playWalk();
    void playScramble();
    void playAttack();
    void playSwing();
    void playMagic();
    void playDamage();
    void playPinch();
    void playDown();

    // The camera target moves to the unit.
    void aimCamera();
    // The camera looks toward the unit this frame.
    void focusCamera();

    // One frame of the unit's display: its state icons, its negative colours
    // under state ID 302 and the first waiting result message.
    void update();
    // The spot under a unit of the chosen area.
    void drawTargetMarker() const;
    // The arrow over the unit choosing a target.
    void drawActorMarker() const;
    // An instance of the battle's pool playing the model where the unit
    // stands, turned like it and at its scale.
    Picture::Instance* spawnAt(Picture::Model* model) const;
    // The member's face on the right of the screen.
    void drawFace() const;
    // The command screen's 96 x 80 block: the short name, HP, SP and EP;
    // (x, y) is its top-left corner on the virtual screen.
    void drawStatusLine(int32_t x, int32_t y) const;

    // Nothing for an amount of 0.
    void addDamageMessage(int32_t amount, uint32_t color, bool large, float lift);
    // The display of an applied effect: SP restored, status raised or
    // lowered, a charge broken.
    void addStateMessage(const Database::State& state, int32_t amount);

    BattleValues battleValues;
    StatusValues status;
    Database::Defense defense;
    Database::Tool::AutoLists autoLists;
    Database::PassiveList passives;
    int32_t hp;
    int32_t sp;
    int32_t side;
    int32_t x;
    int32_t y;
    int32_t destroyEffect;
    StatusValues modifiers;
    StatusValues modifierTurns;
    StateSet states;
    int32_t weaponSlot;
    int32_t chargeTurns;
    int32_t recoilTurns;
    FactorValues usedFactors;
    Member* member;
    Picture::Instance* instance;
    Battle* battle;
    List<ReservedAction> reserved;
    String nickName;
    int32_t commandCursor;
    List<ResultMessage> messages;

private:
    // A status modifier of IDs 2 and 3: the state's parameter names the
    // status value.
    void modify(const Database::State& state, int32_t change);
    // The first motion the picture has; the instance keeps its model when it
    // has none.
    void playModel(Picture::Model* model);
};
