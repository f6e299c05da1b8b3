/*
 * Plays one action frame by frame: a start module may open it, then each update aims the camera,
 * runs the script for the current frame and steps the modules the script has added. Scripts steer
 * through shared fields, setting the focus, adding modules and raising the state. The camera is
 * aimed before the script runs, so a new focus shows one update later. The action, caster and
 * battle are read unchecked, so create must have set them first.
 */
#include "effect/Cast.h"

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleCamera.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "effect/EffectPictures.h"
#include "effect/StartModules.h"
#include "effect/Step.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "interface/sound/SoundEffect.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <string>

using Tarvik::Math::Vector3;

namespace Effect {

namespace {

// The point the camera looks at before a script chooses one, and the target
// of the lead-in.
const Vector3 kFieldCentre(0.0f, 0.0f, 32.0f);
constexpr float kLeadInYaw = 15.0f;
constexpr float kLeadInPitch = 15.0f;

Picture::Camera& camera()
{
    return Picture::Manager::instance()->camera();
}

// The battle gives every unit a model; one without stands on its cell.
Vector3 positionOf(const Unit& unit)
{
    return unit.instance ? unit.position() : unit.cellPosition();
}

} // namespace

// The action, battle and caster stay null until create sets them, so a concrete cast's constructor
// may load pictures but must not use helpers that read them.
Cast::Cast()
    : action(nullptr), battle(nullptr), caster(nullptr), frame(0), startModule(nullptr), state(kRunning),
      focusPoint(kFieldCentre), focusInstance(nullptr), zoom(1.0f)
{
}

Cast::~Cast()
{
    // Null once stepStartModule has deleted a finished module; otherwise the cast still owns it.
    delete startModule;
    modules.clear();
}

Cast* Cast::create(BattleAction& battleAction)
{
    Cast* cast = createCast(battleAction.ability->animation.text());
    if (!cast) {
        return nullptr;
    }
    cast->action = &battleAction;
    cast->caster = battleAction.actor;
    cast->battle = battleAction.actor->battle;
    return cast;
}

void Cast::createStartModule(int32_t index)
{
    Vector3 point;
    targetCentre(point);
    // These two kinds return before the index test below, so they open for every index.
    switch (action->ability->effectKind) {
    case Database::Ability::kSpellCard:
        startModule = new Module::Spell(*caster, point);
        return;
    case Database::Ability::kCaution:
        startModule = new Module::Caution(*caster, point);
        return;
    default:
        break;
    }
    // Later casts of the batch keep a null start module, which stepStartModule answers with
    // kRunning at once.
    if (index != 0) {
        return;
    }
    if (action->ability->effectKind == Database::Ability::kNormal) {
        startModule = new Module::Action(*caster, point);
    } else if (action->ability->effectKind == Database::Ability::kMagic) {
        startModule = new Module::MagicStart(*caster, point);
    }
}

void Cast::leadIn()
{
    BattleCamera::setYaw(caster->side == 0 ? kLeadInYaw : -kLeadInYaw);
    BattleCamera::setPitch(kLeadInPitch);
    camera().target.setTarget(kFieldCentre);
    BattleCamera::setFovScale(1.0f);
}

int32_t Cast::stepStartModule()
{
    if (!startModule) {
        return Module::Module::kRunning;
    }
    const int32_t code = startModule->step();
    // Busy and running pass through unchanged. A finished module is deleted and reported as
    // kRunning, so the caller does not see kFinished, and later calls take the null branch above.
    if (code < Module::Module::kFinished) {
        return code;
    }
    delete startModule;
    startModule = nullptr;
    return Module::Module::kRunning;
}

bool Cast::isSoundReady() const
{
    return sounds.isReady();
}

int32_t Cast::update()
{
    updateCamera();
    if (frame == 0 && action->ability->announce) {
        battle->addNotice(action->name.text(), caster->side);
    }
    if (state < kDone) {
        step();
    }
    ++frame;
    // Modules are stepped after the script, so one added this frame without a delay takes its
    // first step in the same update.
    const int32_t code = updateModules();
    // A done cast reports 1 while a module is busy: a beam still burning when the script sets
    // kDone keeps the answer at 1, and updates must continue for it to end. A module that answers
    // kRunning does not hold the cast.
    if (state == kDone && code <= Module::Module::kBusy) {
        return kResultsShown;
    }
    return state;
}

void Cast::updateCamera()
{
    camera().focusOn(focusInstance ? focusInstance->worldPosition() : focusPoint);
    BattleCamera::setFovScale(zoom);
}

int32_t Cast::updateModules()
{
    // Starting from the highest code makes an empty list count as finished.
    int32_t lowest = Module::Module::kFinished;
    for (List<Module::Module>::Iterator i(modules); !i.atEnd(); i.next()) {
        Module::Module& module = *i.current();
        if (!module.active) {
            continue;
        }
        // A delay of 3 waits through three updates and takes the first step on the fourth, holding
        // the cast as busy meanwhile.
        if (module.delay != 0) {
            lowest = Module::Module::kBusy;
            --module.delay;
            continue;
        }
        const int32_t code = module.step();
        lowest = std::min(lowest, code);
        // The finished module stays in the list, inactive, until the destructor clears it, so
        // pointers held by a script stay valid.
        if (code == Module::Module::kFinished) {
            module.active = false;
        }
    }
    return lowest;
}

// A root without "folder" names its files without a folder part.
void Cast::loadSounds(const char* animationName)
{
    const char* name = animationName ? animationName : "";
    const Nml::Element& root = Database::instance()->battlePictures().soundList().root();
    // Checked first because the result of findChild is dereferenced below.
    if (root.childCount(name) == 0) {
        return;
    }
    const Nml::Attribute* folder = root.attributeCount("folder") > 0 ? root.findAttribute("folder") : nullptr;
    sounds.loadElement(*root.findChild(name), folder ? folder->value(0) : nullptr);
}

void Cast::playSound(int32_t index)
{
    if (index < 0 || index >= sounds.count()) {
        gDebugStream << "Effect : the cast's sounds have no sound " << std::to_string(index) << Tarvik::endl;
        return;
    }
    sounds.at(index)->play(0);
}

void Cast::playSound(const char* name)
{
    if (SoundEffect* sound = findSound(name)) {
        sound->play(0);
    }
}

SoundEffect* Cast::findSound(const char* name)
{
    SoundEffect* sound = sounds.find(name);
    if (!sound) {
        gDebugStream << "Effect : the cast's sounds have no \"" << (name ? name : "") << "\"" << Tarvik::endl;
    }
    return sound;
}

Module::Module* Cast::addModule(Module::Module* module)
{
    modules.add(module);
    return module;
}

Module::Module* Cast::addStep(float height, float distance, int32_t duration)
{
    return addModule(new Module::Step(*caster, height, distance, duration));
}

bool Cast::anyLanded() const
{
    return action->anyLanded();
}

Unit* Cast::firstTarget() const
{
    return action->targets.empty() ? nullptr : action->targets.front();
}

Picture::InstancePool& Cast::pool() const
{
    return battle->pool;
}

void Cast::targetCentre(Vector3& out) const
{
    // Returning here also keeps the division by the number of targets below from dividing by zero.
    if (action->targets.empty()) {
        out = action->targetPoint;
        return;
    }
    out = 0.0f;
    for (const Unit* target : action->targets) {
        out += positionOf(*target);
    }
    out *= 1.0f / static_cast<float>(action->targets.size());
}

Vector3 Cast::casterPosition() const
{
    return positionOf(*caster);
}

Vector3 Cast::firstTargetPosition() const
{
    const Unit* target = firstTarget();
    return target ? positionOf(*target) : action->targetPoint;
}

void Cast::direction(Vector3& out) const
{
    targetCentre(out);
    out -= casterPosition();
    // Compared as a square: a centre less than one unit away gives no dependable heading, and a
    // zero vector cannot be normalised.
    if (out.squareLength() < 1.0f) {
        // The caster is its own target: it keeps its facing.
        const Vector3 ahead(1.0f, 0.0f, 0.0f);
        out = caster->instance ? caster->instance->localDirectionToWorld(ahead) : ahead;
    }
    out.normalize();
}

void Cast::sideVector(Vector3& out) const
{
    Vector3 ahead;
    direction(ahead);
    // Crossing with the vertical leaves no z part. The length is 1 for a level direction and
    // shrinks as the direction slopes.
    out.setCross(ahead, Vector3(0.0f, 0.0f, 1.0f));
}

void Cast::pointNearTargets(Vector3& out, float across, float up, float back) const
{
    Vector3 ahead;
    direction(ahead);
    Vector3 right;
    right.setCross(ahead, Vector3(0.0f, 0.0f, 1.0f));
    targetCentre(out);
    // The direction runs from the caster to the targets, so a positive back needs the minus sign
    // to move toward the caster.
    out.madd(ahead, -back);
    out.madd(right, across);
    out.z += up;
}

void Cast::faceTargets()
{
    Vector3 centre;
    targetCentre(centre);
    caster->turnToward(centre);
}

void Cast::focusTargets()
{
    // A lone target without a model cannot be followed, so it falls through to the fixed point.
    if (action->targets.size() == 1 && action->targets.front()->instance) {
        focusInstance = action->targets.front()->instance;
        return;
    }
    focusInstance = nullptr;
    targetCentre(focusPoint);
}

void Cast::focusBetween()
{
    targetCentre(focusPoint);
    // The centre counts as one point however many targets there are: a caster at x 0 and a centre
    // at x 100 give 50.
    focusPoint += casterPosition();
    focusPoint *= 0.5f;
    focusInstance = nullptr;
}

void Cast::setFocusPoint(const Vector3& point)
{
    focusInstance = nullptr;
    focusPoint = point;
}

void Cast::setFocusInstance(Picture::Instance* instance)
{
    // The focus point is kept, so passing null returns the camera to the last point set.
    focusInstance = instance;
}

void Cast::hitParticles(int32_t count)
{
    for (const Unit* target : action->targets) {
        for (int32_t i = 0; i < 2; ++i) {
            Picture::Model* model = battleModelAt("hitparticle", i);
            if (!model) {
                continue;
            }
            // Integer division drops the odd one: 16 gives 8 of each model per target, 5 gives 2
            // of each. Missed targets get particles too, so a script that cares tests anyLanded
            // first.
            for (int32_t n = 0; n < count / 2; ++n) {
                Picture::Instance* particle = pool().create(model, 0);
                particle->position.setValue(positionOf(*target));
                particle->randomizeRotation(true, true, true);
            }
        }
    }
}

void Cast::hitMarks()
{
    for (const Unit* target : action->targets) {
        // A missing model comes back null and spawnAt then makes nothing.
        spawnAt(*target, battleModel("hit", "main"));
    }
}

void Cast::playHitMotions()
{
    action->playHitMotions();
}

void Cast::showResults()
{
    action->showResults();
    // The script keeps running at this state, since update stops it only at kDone. Calling this
    // after setting kDone would lower the state again.
    state = kResultsShown;
}

} // namespace Effect
