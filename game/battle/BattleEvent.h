#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/containers/SharedPtr.h"
#include "script/Expression.h"
#include "script/Script.h"

// One scripted event of a battle command: its block is queued at a check of
// the battle when the condition holds. A one-shot event runs once; a
// persistent one at every check.
struct BattleEvent {
    Expression condition;
    Script block;
    bool persistent = false;
};

// A battle command's events, shared by the command and the fights it
// builds: the script that started a fight may be gone before the fight
// runs its blocks (the start script of a new game is deleted after its
// first call, an item's script when the item screen closes, while the fight
// still waits for the field's encounter transition).
using BattleEvents = SharedPtr<Array2D<BattleEvent>>;
