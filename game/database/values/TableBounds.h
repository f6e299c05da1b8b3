#pragma once

#include <cstdint>

// The ranges the data tables' numbers keep. With them the battle's damage
// and turn order, the growth, the spoils and the shop stay far inside the int
// range; the sums that grow over a fight or a game (hit points taken, costs,
// money, experience) saturate instead. A table value outside its range stops
// the load, naming the record. The tables' header comments give the ranges.
namespace TableBounds {

// A status value of a shell or an enemy type; a tool adds -kStatus..kStatus.
constexpr int32_t kStatus = 9999;
// A skill level, learnt or required: "Max" at 30.
constexpr int32_t kSkill = 30;
// An element or factor value of a defense block.
constexpr int32_t kDefense = 999;
// A weapon's attack, a tool's defense, an enemy's weapon and protector.
constexpr int32_t kEquipment = 9999;
// An ability's SP and EP cost.
constexpr int32_t kCost = 9999;
// An ability's constant amount and multiplier (in tenths).
constexpr int32_t kPower = 9999;
// Turns: an ability's charge and recoil, a state's timer.
constexpr int32_t kTurns = 99;
// The level of a state addition or a passive ability, either way.
constexpr int32_t kLevel = 999;
// An enemy type's level range: the level rule ends at 100.
constexpr int32_t kEnemyLevel = 100;
// A percentage of the way between two status values, of HP or of a blow.
constexpr int32_t kPercent = 100;
// A tool's price, an enemy's score, a container's money: the money box
// shows eight digits.
constexpr int32_t kMoney = 99999999;
// The largest number a map's number layer gives a cell (FmfFile::chipIndex:
// its low byte and eight times its high one): a site's arrival, a chest's
// place, a link's cell.
constexpr int32_t kCellNumber = 255 + 255 * 8;
// The story's progress, in hundredths of the story: at 100 the enemies of a
// site without a fixed level stand at the top of their level rule.
constexpr int32_t kProgress = 100;
// The most energy there can be: the maximum at the last progress.
constexpr int32_t kEnergy = kProgress * 90 + 1000;

} // namespace TableBounds
