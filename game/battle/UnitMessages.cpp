/*
 * Queues the pop-ups that report a result over a unit and draws them when their turn comes. The
 * add methods decide whether there is anything to show and append a message object; Unit::update
 * later calls its show once, which spawns instances in the battle's pool. A message therefore
 * takes its position when shown, not when queued.
 */
#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/LazyPicture.h"
#include "database/State.h"
#include "interface/gui/Palette.h"
#include "interface/gui/SystemPictures.h"
#include "picture/color/Color.h"
#include "picture/instance/Instance.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace {

constexpr float kMarkSpacing = 32.0f;
// The status picture's marks: rises of 腕力 .. 精神 at 0 to 4, their falls
// at 5 to 9; states 2 and 3 name those five values by their status index.
constexpr int32_t kFirstMarkedStatus = 3;
constexpr int32_t kLastMarkedStatus = 7;

Database::LazyPicture& battlePicture(const char* word)
{
    Database::LazyPicture& picture = *Database::instance()->battlePictures().find(word);
    picture.load();
    return picture;
}

} // namespace

Unit::DamageMessage::DamageMessage(int32_t value, uint32_t argb, bool big, float rise)
    : amount(value), color(argb), large(big), lift(rise)
{
}

void Unit::DamageMessage::show(Unit& unit, const Tarvik::Math::Vector3& position)
{
    // The numbers are the interface's pictures; a fight run without them
    // (a tool's, a test's) shows none.
    if (SystemPictures* pictures = SystemPictures::instance()) {
        // The pool is the battle's, so the unit must belong to one once the numbers exist.
        pictures->numbers().spawn(unit.battle->pool, amount, position, Color(color), large, lift);
    }
}

Unit::StateMessage::StateMessage(Picture::Model* mark, int32_t marks) : model(mark), count(marks) {}

void Unit::StateMessage::show(Unit& unit, const Tarvik::Math::Vector3& position)
{
    // A count of 0 or less spawns nothing. Three marks stand 0, 32 and 64 above the given
    // position.
    for (int32_t i = 0; i < count; ++i) {
        Picture::Instance* mark = unit.battle->pool.create(model, 0);
        mark->position.setValueXYZ(position.x, position.y, position.z + kMarkSpacing * static_cast<float>(i));
    }
}

void Unit::addDamageMessage(int32_t amount, uint32_t color, bool large, float lift)
{
    // Only 0 is dropped; negative amounts are queued, since -1 stands for a miss.
    if (amount != 0) {
        messages.add(new DamageMessage(amount, color, large, lift));
    }
}

void Unit::addStateMessage(const Database::State& state, int32_t amount)
{
    switch (state.ID) {
    case 1:
        // The amount is a percentage of the effective maximum SP: 25 with 240 SP shows 60. The
        // product is taken in 64 bits, and a share that rounds down to 0 shows no number.
        addDamageMessage(static_cast<int32_t>(int64_t(amount) * status.SP / 100), Palette::kEnergy, false, 0.0f);
        return;
    case 2:
    case 3: {
        Picture::Model* mark = nullptr;
        if (state.parameter >= kFirstMarkedStatus && state.parameter <= kLastMarkedStatus) {
            // State 2 maps parameters 3 to 7 onto marks 0 to 4, and state 3 maps them onto 5 to 9;
            // parameter 4 gives 1 or 6.
            const int32_t index = state.ID == 2 ? state.parameter - 3 : state.parameter + 2;
            mark = battlePicture("status").modelAt(index);
        }
        // Reached with null both for a parameter outside the range and for a picture that lacks
        // the mark.
        if (!mark) {
            gDebugStream << "Unit : the state " << state.name.text() << " has no status mark (parameter "
                         << std::to_string(state.parameter) << ")" << Tarvik::endl;
            return;
        }
        messages.add(new StateMessage(mark, amount));
        return;
    }
    case 4:
        if (Picture::Model* stun = battlePicture("状態異常").model("スタン")) {
            messages.add(new StateMessage(stun, 1));
        }
        return;
    default:
        return;
    }
}
