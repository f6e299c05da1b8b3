#pragma once

#include "script/Expression.h"
#include "script/Script.h"

// One scripted event of a battle command: its block is queued at a check of
// the battle when the condition holds. A one-shot event runs once; a
// persistent one at every check. The command owns its events; the battles it
// builds refer to them.
struct BattleEvent {
    Expression condition;
    Script block;
    bool persistent = false;
};
