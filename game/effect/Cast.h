#pragma once

#include "battle/BattleEffects.h"
#include "effect/Module.h"
#include "foundation/containers/List.h"
#include "interface/sound/SoundEffectList.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Battle;
class BattleAction;
class SoundEffect;
class Unit;
namespace Picture {
class Instance;
class InstancePool;
} // namespace Picture

namespace Effect {

// The animated presentation of one resolved action: the caster's motions,
// the pictures, sounds and camera work of its skill, played frame by frame.
// A concrete cast writes only its frame script (step) and owns what it
// loads; the timeline, the start module, the running modules, the sounds
// and the camera focus live here. The battle's Cast phase creates the casts
// of one move (BattleEffects::createCast), leads in on the first, steps
// their start modules and then updates them until every one is done.
class Cast : public BattleEffects::Cast {
public:
    // Where a cast stands on its timeline.
    enum State : int32_t {
        kRunning = 0,
        // The results are shown; the cast may go on, the next may start.
        kResultsShown = 1,
        kDone = 2,
    };

    Cast();
    // The concrete cast's own members, then the start module, the modules
    // and the sounds.
    ~Cast() override;
    Cast(const Cast&) = delete;
    Cast& operator=(const Cast&) = delete;

    // The cast of the ability's animation, its sounds loaded; null for the
    // animation "none".
    static Cast* create(BattleAction& action);
    // The start module of the ability's effect kind; index is the action's
    // place in the Cast phase's batch: techniques and arts open only the
    // first action's cast, spell cards and cautions every one.
    void createStartModule(int32_t index) override;
    // One of the 16 frames of the camera's lead-in before a batch.
    void leadIn() override;
    // 1 when there is no start module (or it has just finished), else its
    // code.
    int32_t stepStartModule() override;
    bool isSoundReady() const override;
    // One frame: the camera, the announcement on the first frame, the
    // script while the cast is not done, then the modules. Returns the
    // state, but 1 for a done cast while a module still holds it.
    int32_t update() override;

    // The sound set named by the animation in the battle's sound index;
    // empty when the index has none.
    void loadSounds(const char* animationName);
    // A sound the set lacks is skipped with a log line.
    void playSound(int32_t index);
    void playSound(const char* name);
    // Null, with a log line, when the set lacks it.
    SoundEffect* findSound(const char* name);

    // The module joins the list, which owns it; returned for the script.
    Module::Module* addModule(Module::Module* module);
    // A hop of the caster.
    Module::Module* addStep(float height, float distance, int32_t duration);

    // Some result is not a miss.
    bool anyLanded() const;
    // Null when the action has no targets.
    Unit* firstTarget() const;
    Picture::InstancePool& pool() const;

    // World points and directions, game units. Without targets the
    // action's target point stands for their centre and for the first
    // target's position.
    void targetCentre(Tarvik::Math::Vector3& out) const;
    Tarvik::Math::Vector3 casterPosition() const;
    Tarvik::Math::Vector3 firstTargetPosition() const;
    // Unit length: from the caster to the targets' centre, or the caster's
    // facing when the centre is (nearly) where it stands.
    void direction(Tarvik::Math::Vector3& out) const;
    // The horizontal vector to the right of the direction, not normalised.
    void sideVector(Tarvik::Math::Vector3& out) const;
    // The targets' centre moved back toward the caster, across the line of
    // attack and up.
    void pointNearTargets(Tarvik::Math::Vector3& out, float across, float up, float back) const;

    void faceTargets();
    // One target: the camera follows its model; more or none: it looks at
    // their centre as it stands now.
    void focusTargets();
    // Halfway between the caster and the targets' centre.
    void focusBetween();
    void setFocusPoint(const Tarvik::Math::Vector3& point);
    void setFocusInstance(Picture::Instance* instance);

    // count / 2 of each of the two hit particles at every target, turned at
    // random.
    void hitParticles(int32_t count);
    // The hit mark where every target stands.
    void hitMarks();
    void playHitMotions();
    // The action's numbers, marks and hit motions; the state becomes 1.
    void showResults();

    // Not owned: the Cast phase owns the action, the battle its units.
    BattleAction* action;
    Battle* battle;
    Unit* caster;
    // 0 on the first update, one more after each.
    int32_t frame;
    Module::Module* startModule;
    int32_t state;
    SoundEffectList sounds;
    List<Module::Module> modules;
    // Where the camera looks while no instance is followed.
    Tarvik::Math::Vector3 focusPoint;
    Picture::Instance* focusInstance;
    // The camera's field-of-view scale over 1.3.
    float zoom;

protected:
    // One frame of the script at the current frame, while the state is
    // below 2.
    virtual void step() = 0;

private:
    void updateCamera();
    // The lowest code of the active modules, 2 when none is active; a
    // delayed module counts as busy and waits.
    int32_t updateModules();
};

// The cast the animation's name plays, its sounds loaded; null for "none".
Cast* createCast(const char* animationName);

} // namespace Effect
