#pragma once

class Battle;
class Unit;

// What the battle's logic asks of its frame (the event scripts and the
// defeat animations), which runs the phases above it: declared here, defined
// by the frame.
namespace BattleFrame {

// Queues the battle's event scripts and its encounter script.
void startEvents(Battle& battle);
// A fallen enemy leaves the field: its defeat animation owns it from now on
// and counts its spoils.
void takeFallen(Battle& battle, Unit* unit);

} // namespace BattleFrame
