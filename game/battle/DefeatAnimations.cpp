/*
 * Takes over fallen enemies, books their spoils and materials at once and plays their defeat. Each
 * unit is sorted by its destroyEffect; update plays the whole normal group first, then the boss
 * group, and returns 1 when both are empty. The two groups share one frame counter, which each
 * sets back to 0 when it ends, so the next one starts from its first frame.
 */
#include "battle/DefeatAnimations.h"

#include "battle/Battle.h"
#include "battle/BattleCamera.h"
#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/Enemy.h"
#include "flow/play/PlayState.h"
#include "picture/color/Color.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBossRise = 120;
constexpr uint32_t kBossFlash = 0x80ffffff;

void playSound(const char* name)
{
    Database::instance()->battlePictures().soundEffects().play(name, 0);
}

// The unit lets go of its model instance, which plays on in the pool until
// its lifetime ends.
void releaseUnits(List<Unit>& units)
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        if (Picture::Instance* instance = i.current()->instance) {
            instance->setHeld(false);
        }
        i.current()->instance = nullptr;
    }
    // The pointers are cleared first, so the units leave without their instances, which still have
    // frames to play.
    units.clear();
}

} // namespace

void DefeatAnimations::load()
{
    picture.load(kPicturePath);
}

void DefeatAnimations::add(Unit* unit)
{
    if (unit->destroyEffect == 0) {
        normal.add(unit);
    } else if (unit->destroyEffect == 1) {
        boss.add(unit);
    } else {
        remaining.add(unit);
    }
    battle->spoils.add(*unit->member);
    const Database::Enemy* type = unit->member->enemyType();
    if (type && battle->playState) {
        for (int32_t i = 0; i < type->materials.count(); ++i) {
            battle->playState->addMaterial(*type->materials.element(i));
        }
    }
}

int32_t DefeatAnimations::update()
{
    if (normal.count() > 0) {
        updateNormal();
        return 0;
    }
    if (boss.count() > 0) {
        updateBoss();
        return 0;
    }
    return 1;
}

void DefeatAnimations::updateNormal()
{
    // The setup belongs to the first frame: the animation, the lifetime matched to its length, the
    // burst and one sound for the whole group.
    if (count == 0) {
        const SharedPtr<Picture::Animation> down = picture.findAnimation("down");
        Picture::Model* burst = Database::instance()->battlePictures().destroy().findModel("main");
        for (List<Unit>::Iterator i(normal); !i.atEnd(); i.next()) {
            Unit* unit = i.current();
            if (!unit->instance) {
                continue;
            }
            if (down.get()) {
                unit->instance->addAnimation(down, 0.0f);
                unit->instance->setLifetime(static_cast<int32_t>(down->length));
            } else {
                gDebugStream << "Battle : the defeat picture " << kPicturePath << " has no animation \"down\""
                             << Tarvik::endl;
            }
            unit->instance->baseState.setBlendMode(1);
            unit->playDown();
            unit->spawnAt(burst);
        }
        playSound("destroy");
    }
    focusOn(normal);
    count += 1;
    if (count >= kNormalFrames) {
        releaseUnits(normal);
        count = 0;
    }
}

void DefeatAnimations::updateBoss()
{
    if (count < kBossRise) {
        BattleCamera::setFovScale(2.0f);
        // Within the 120 frames of the rise this holds at 25 and 85, giving two flashes, each with
        // its sound.
        if (count % 60 == 25) {
            battle->flash(kBossFlash, 2);
            playSound("destroyBoss1");
        }
    }
    for (List<Unit>::Iterator i(boss); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        if (!unit->instance) {
            continue;
        }
        // The model itself is hidden at frame 120. From the next frame on only short-lived copies
        // of it are seen, a new one for each boss in every frame.
        if (count == kBossRise) {
            unit->instance->setVisible(false);
            unit->playDown();
            playSound("destroyBoss2");
        } else if (count > kBossRise) {
            // Runs from just above 0 and reaches 1 at 60 frames after the rise. At frame 150 it is
            // 0.5, so the copies scatter within a radius of 24 * 0.25 = 6.
            const float t = static_cast<float>(count - kBossRise) / 60.0f;
            Picture::Instance* copy = battle->pool.clone(*unit->instance);
            if (!copy) {
                continue;
            }
            // The copy is made from a hidden instance, so it is shown explicitly. Its lifetime of
            // 2 keeps the copies of successive frames from piling up.
            copy->setVisible(true);
            copy->setLifetime(2);
            copy->baseState.setBlendMode(2);
            Tarvik::Math::Vector3 offset;
            GameRandom::instance()->pointInDisc(offset, 24.0f * t * t);
            Tarvik::Math::Vector3 at;
            copy->position.value(at);
            at.x += offset.x;
            at.y += offset.y;
            // The copy sinks faster and faster, by a quarter of the unit's size once t is 1.
            at.z -= t * t * unit->size() / 4.0f;
            copy->position.setValue(at);
            // The square root makes the colours turn quickest at the start: the hue is already at
            // 540 when t is 0.25 and reaches 1080 at 1.
            const float hue = std::sqrt(t) * 1080.0f;
            Color color;
            color.setHue(hue);
            Tarvik::Math::Vector3& rgb = color.rgb();
            // Near t = 0 almost 1 is added to each channel, so the copy begins nearly white; the
            // pure hue comes through as t nears 1, while the alpha falls to 0.
            rgb.set(std::min(rgb.x + 1.0f - t, 1.0f), std::min(rgb.y + 1.0f - t, 1.0f),
                    std::min(rgb.z + 1.0f - t, 1.0f));
            color.setAlpha(1.0f - t);
            copy->setColor(color);
            Color second;
            second.setHue(hue + 180.0f);
            second *= Color(0x80808080);
            copy->baseState.surface.emission = second.rgb();
        }
    }
    focusOn(boss);
    count += 1;
    if (count > kBossFrames) {
        // Their hidden instances go with them.
        boss.clear();
        count = 0;
    }
}

void DefeatAnimations::focusOn(const List<Unit>& units) const
{
    // An empty group returns early, which also keeps the division below from having a zero count.
    // The camera looks at the average of the positions, units without an instance included.
    Picture::Manager* manager = Picture::Manager::instance();
    if (!manager || units.count() == 0) {
        return;
    }
    Tarvik::Math::Vector3 sum(0.0f, 0.0f, 0.0f);
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        sum += i.current()->position();
    }
    sum *= 1.0f / static_cast<float>(units.count());
    manager->camera().focusOn(sum);
}
