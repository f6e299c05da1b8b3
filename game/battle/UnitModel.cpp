/*
 * Ties a unit to its model: places it on the field, turns it, picks its motion and points the
 * camera at it. Sizes and motions come from the member's unit picture, while positions come from
 * the pool instance that ensureInstance takes. placeAt is the main path: it finds a cell, stores
 * it, and calls pose, which moves the model there, chooses a motion from the unit's condition and
 * faces it to the other side. The play methods end in playModel, where a null model changes
 * nothing.
 */
#include "battle/Battle.h"
#include "battle/TargetMap.h"
#include "battle/Unit.h"
#include "database/Enemy.h"
#include "database/Shell.h"
#include "database/UnitPicture.h"
#include "database/UnitPictureTable.h"
#include "member/FormationGrid.h"
#include "member/Member.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/Assert.h"

#include <algorithm>
#include <string>

using Tarvik::Math::Vector3;

namespace {

// Rings 0 to 6 around a cell reach every cell of the field from any cell.
constexpr int32_t kPlacementCandidates = 85;

using MotionOf = Picture::Model* (Database::UnitPicture::*)() const;

// Takes the getter instead of its result, so that a missing picture is caught before the getter is
// called on it.
Picture::Model* pictureMotion(const Unit& unit, MotionOf motion)
{
    const Database::UnitPicture* picture = unit.unitPicture();
    return picture ? (picture->*motion)() : nullptr;
}

} // namespace

Vector3 Unit::cellPosition() const
{
    Vector3 out;
    cellToWorld(out, side, x, y);
    return out;
}

Vector3 Unit::position() const
{
    return instance->worldPosition();
}

const Database::UnitPicture* Unit::unitPicture() const
{
    return member->unitPicture();
}

float Unit::size() const
{
    const Database::UnitPicture* picture = unitPicture();
    // Without a picture the size is 0, so scale is 0 too and the top and bottom points fall
    // together.
    return picture ? picture->number : 0.0f;
}

float Unit::scale() const
{
    return size() / 256.0f;
}

Vector3 Unit::localPoint(const Vector3& direction) const
{
    // The world transform must be current before the conversion, or a unit that has just moved
    // would report points from its former place.
    instance->updateWorld();
    Vector3 local = direction;
    // A size of 256 puts the point 128 local units from the centre.
    local *= size() / 2.0f;
    return instance->localToWorld(local);
}

Vector3 Unit::bottomPoint() const
{
    return localPoint(Vector3(0.0f, 0.0f, -1.0f));
}

Vector3 Unit::topPoint() const
{
    return localPoint(Vector3(0.0f, 0.0f, 1.0f));
}

void Unit::moveTo(const Vector3& point)
{
    Vector3 shift = point;
    // The shift is the gap between the wanted point and the present bottom, so units of different
    // sizes all stand on the ground point and not with their centre in it.
    shift -= bottomPoint();
    instance->position.add(shift);
}

void Unit::turnToward(const Vector3& point)
{
    instance->turnToward(point);
}

void Unit::ensureInstance()
{
    // A fighter without its picture would fight unseen: its size, its cell's
    // place and every motion come from the picture.
    if (!unitPicture()) {
        // A member without a shell is reported through its enemy type, which must then be set.
        const Database::Shell* shell = member->shell();
        const Database::Enemy* enemy = member->enemyType();
        const std::string line = shell ? Database::UnitPictureTable::lackLine("character", shell->fullName,
                                                                              shell->pictureName)
                                       : Database::UnitPictureTable::lackLine("enemy", enemy->fullName,
                                                                              enemy->pictureName);
        Tarvik::dataRefused(__FILE__, __LINE__, ("Unit : " + line).c_str());
    }
    // An instance already taken is kept, so setUpAsEnemy can call this again on a unit that is
    // already on the field.
    if (!instance) {
        // Starts without a model; the first motion played supplies one.
        instance = battle->pool.create(nullptr, 0);
        instance->setHeld(true);
    }
}

void Unit::pose()
{
    moveTo(cellPosition());
    // The order of the tests is the priority: down beats everything, state 102 beats a waiting
    // reservation, and a reservation beats recoil and low HP. A unit at 10% HP with an ability
    // queued therefore shows the scramble motion.
    if (!isAlive()) {
        playDown();
    } else if (states.has102()) {
        playPinch();
    } else if (reserved.count() > 0) {
        playScramble();
    } else if (recoilTurns > 0 || isPinch()) {
        playPinch();
    } else {
        playStand();
    }
    Vector3 rearMiddle;
    cellToWorld(rearMiddle, 1 - side, 2, 2);
    turnToward(rearMiddle);
}

void Unit::placeAt(int32_t wantedX, int32_t wantedY)
{
    // The old cell is given up before the search, so the unit does not find its own former place
    // occupied by itself.
    x = -1;
    y = -1;
    const int32_t clampedX = std::clamp(wantedX, 0, FormationGrid::kRows - 1);
    const int32_t clampedY = std::clamp(wantedY, 0, FormationGrid::kColumns - 1);
    if (!battle) {
        return;
    }
    // Every cell of the field is tried, nearest ring first: from a corner
    // the farthest cell is six steps away.
    int32_t cellX = clampedX;
    int32_t cellY = clampedY;
    // Ring k of the diamond has 4k cells, so rings 0 to 6 make 1 + 4 + 8 + 12 + 16 + 20 + 24 = 85
    // candidates. Many lie off the grid, which is why each is tested with isInside first.
    for (int32_t n = 0; n < kPlacementCandidates; ++n) {
        int32_t candidateX = 0;
        int32_t candidateY = 0;
        GameMath::diamondSpiral(candidateX, candidateY, clampedX, clampedY, n);
        if (FormationGrid::isInside(candidateX, candidateY) && !battle->unitAt(side, candidateX, candidateY)) {
            cellX = candidateX;
            cellY = candidateY;
            break;
        }
    }
    x = cellX;
    y = cellY;
    // Comes after x and y are stored, because pose computes the world position from them.
    pose();
}

void Unit::playModel(Picture::Model* model)
{
    if (model) {
        instance->setModel(model, true);
    }
}

void Unit::playMotion(const char* name)
{
    if (const Database::UnitPicture* picture = unitPicture()) {
        playModel(picture->model(name));
    }
}

// The picture's motions carry their own fallbacks (walk to stand, down to
// damage ...).
void Unit::playStand()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::standMotion));
}

void Unit::playWalk()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::walkMotion));
}

void Unit::playScramble()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::scrambleMotion));
}

void Unit::playAttack()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::attackMotion));
}

void Unit::playSwing()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::swingMotion));
}

void Unit::playMagic()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::magicMotion));
}

void Unit::playDamage()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::damageMotion));
}

void Unit::playPinch()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::pinchMotion));
}

void Unit::playDown()
{
    playModel(pictureMotion(*this, &Database::UnitPicture::downMotion));
}

void Unit::appear()
{
    // Without a picture neither the motion nor the animation is started, and the instance stays as
    // it is.
    if (const Database::UnitPicture* picture = unitPicture()) {
        playModel(picture->appearMotion());
        instance->addAnimation(picture->animation("appear"), 0.0f);
    }
}

void Unit::aimCamera()
{
    // Reads the instance's present world position, so a unit that moves later needs another call
    // to be followed.
    Picture::Manager::instance()->camera().target.setTarget(position());
}

void Unit::focusCamera()
{
    Picture::Manager::instance()->camera().focusOn(position());
}
