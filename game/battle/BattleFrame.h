#pragma once

class Battle;
class Unit;

// What the battle's logic asks of its frame (the message queue, the event
// scripts and the defeat animations), which runs the phases above it:
// declared here, defined by the frame.
namespace BattleFrame {

// The text as a battle message of the unit, waiting its turn in the queue.
void queueMessage(Battle& battle, Unit& unit, const char* text);
// Queues the battle's event scripts and its encounter script.
void startEvents(Battle& battle);
// A fallen enemy leaves the field: its defeat animation owns it from now on
// and counts its spoils.
void takeFallen(Battle& battle, Unit* unit);

} // namespace BattleFrame
