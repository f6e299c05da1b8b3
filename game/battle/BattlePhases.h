#pragma once

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "foundation/containers/List.h"

#include <cstdint>

class CommandMenu;

// The steps a fight advances through. The pre-phases (the opening and
// pauses) run before anything else each frame; the phases make the turns:
// Start once, then Command, Cast and TurnEnd again and again. An update
// returns non-zero once the phase is done; the battle then deletes it.
class Battle::Phase {
public:
    virtual ~Phase() = default;
    virtual int32_t update() = 0;
};

// The first strike announced in a message window.
class Battle::Start : public Battle::Phase {
public:
    explicit Start(Battle& owner) : battle(&owner) {}
    int32_t update() override;

    Battle* battle;
};

// The opening: the picture clears, the units take their places and appear,
// and the music starts.
class Battle::Initialize : public Battle::Phase {
public:
    explicit Initialize(Battle& owner) : battle(&owner) {}
    int32_t update() override;

    Battle* battle;
};

class Battle::Wait : public Battle::Phase {
public:
    explicit Wait(int32_t count) : frames(count) {}
    int32_t update() override;

    int32_t frames;
};

// The party's members choose their commands in turn, then the enemies
// choose theirs.
class Battle::Command : public Battle::Phase {
public:
    static constexpr int32_t kLeadIn = 60;

    explicit Command(Battle& owner);
    ~Command() override;
    int32_t update() override;

    int32_t leadIn;
    Battle* battle;
    int32_t current;
    List<CommandMenu> menus;

private:
    void finalise();
};

// One actor after another by turn order: its action with the answers it
// draws, their casts played, then their results written.
class Battle::Cast : public Battle::Phase {
public:
    static constexpr int32_t kLeadIn = 16;

    explicit Cast(Battle& owner);
    ~Cast() override;
    int32_t update() override;

    Battle* battle;
    List<BattleAction> actions;
    List<BattleEffects::Cast> casts;
    int32_t leadIn;
    bool dimPending;

private:
    void updateCasts();
    void applyActions();
    // False when no actor is left and the turn ends.
    bool startNextActor();
};

// State damage, then recovery, each with a pause when it touched a unit,
// then the turn's counters and states move on.
class Battle::TurnEnd : public Battle::Phase {
public:
    explicit TurnEnd(Battle& owner) : battle(&owner) {}
    int32_t update() override;

    Battle* battle;
    bool damageStep = true;
    bool regenStep = true;
    bool refreshStep = true;
    bool settle = false;

private:
    // The amounts as messages in the colour, each unit's HP changed by its
    // amount times the sign; true when some unit was touched.
    bool touchUnits(bool damage);
};
