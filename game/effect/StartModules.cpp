/*
 * The opening modules share one pattern: a step that finds frame at 0 turns the unit and spawns
 * the picture, then countCall advances frame and turns the count into the answer. Because frame
 * rises on that same call, the opening work is done once. Caution adds a picture of its own and
 * leaves the rest to the Spell inside it.
 */
#include "effect/StartModules.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "effect/EffectPictures.h"
#include "interface/sound/SoundEffect.h"
#include "picture/instance/Instance.h"

namespace Effect {
namespace Module {

namespace {

// The wind-ups of techniques and arts.
constexpr int32_t kWindUpFrames = 16;

// Busy through the module's first frames, then running.
int32_t countCall(int32_t& frame, int32_t busyFrames)
{
    // Counted before it is compared: with 16 busy frames, calls 1 to 16 answer kBusy and call 17
    // is the first to answer kRunning.
    ++frame;
    return frame <= busyFrames ? Module::kBusy : Module::kRunning;
}

} // namespace

Action::Action(Unit& unit, const Tarvik::Math::Vector3& point) : unit(&unit), frame(0), point(point) {}

int32_t Action::step()
{
    if (frame == 0) {
        unit->turnToward(point);
        spawnAt(*unit, modelNamed(Database::instance()->battlePictures().techniques(), "main",
                                  Database::BattlePictures::kTechniquePath));
    }
    return countCall(frame, kWindUpFrames);
}

MagicStart::MagicStart(Unit& unit, const Tarvik::Math::Vector3& point) : unit(&unit), point(point), frame(0) {}

int32_t MagicStart::step()
{
    if (frame == 0) {
        unit->turnToward(point);
        spawnAt(*unit, modelNamed(Database::instance()->battlePictures().arts(), "main",
                                  Database::BattlePictures::kArtPath));
        unit->playMagic();
    }
    return countCall(frame, kWindUpFrames);
}

Spell::Spell(Unit& unit, const Tarvik::Math::Vector3& point) : unit(&unit), frame(0), point(point) {}

int32_t Spell::step()
{
    if (frame == 0) {
        unit->turnToward(point);
        unit->playMagic();
        // The spell's picture keeps its own size whatever the caster's.
        if (Picture::Instance* picture = spawnAt(*unit, battleModel("スペル", "main"))) {
            picture->scale.setValueAll(1.0f);
        }
        // A missing sound changes neither the picture nor the count.
        if (SoundEffect* sound = battleSound("スペル発動")) {
            sound->play(0);
        }
    }
    return countCall(frame, kFrames);
}

Caution::Caution(Unit& unit, const Tarvik::Math::Vector3& point) : spell(unit, point), unit(&unit), frame(0) {}

int32_t Caution::step()
{
    if (frame == 0) {
        // At the scene's origin, as the pool makes it.
        if (Picture::Model* model = battleModel("caution", "main")) {
            unit->battle->pool.create(model, 0);
        }
    }
    // This count only marks the first call. The spell keeps its own, and its 60 busy calls decide
    // how long this module is busy.
    ++frame;
    return spell.step();
}

} // namespace Module
} // namespace Effect
