/*
 * Runs the life of a pooled, animated model instance: init or cloneFrom fills a slot, update
 * advances its channels and clocks, updateWorld derives worldState from them, and draw hands that
 * state to the model. Instances form a tree through mParent, and a child reads its parent's
 * worldState, so updateWorld brings a stale parent up to date first. mWorldCurrent marks whether
 * worldState is up to date. Releasing an instance releases its children too, except those attached
 * to survive it.
 */
#include "picture/instance/Instance.h"

#include "picture/color/Color.h"
#include "picture/container/Container.h"
#include "picture/draw/Transform.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"
#include "picture/model/Model.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Math/Functions.h"

#include <cmath>

namespace Picture {

using Tarvik::Math::Matrix34;
using Tarvik::Math::Vector3;

namespace {

// Instances with a light all write to this one manager light, so the last one through updateWorld
// decides its place and colour.
constexpr int32_t kPointLight = 2;

// Handed out by init and cloneFrom only, so serials are unique across pools.
int32_t gSerialCounter = 0;

Vector3 valueOf(const VectorMotion& motion)
{
    Vector3 v;
    motion.value(v);
    return v;
}

} // namespace

Instance::Instance()
    : mPool(nullptr),
      mIndex(0),
      mWorldCurrent(false),
      mSerial(0),
      mAlive(false),
      mHeld(false),
      mLifetime(-1),
      mUpdateCount(0),
      mParent(nullptr),
      mOwner(this),
      mSurviveParent(false),
      mPositionOnly(false),
      mModel(nullptr),
      mTime(0.0f),
      mSpeed(1.0f),
      mLight(false),
      mLightLevel(0.0f),
      mLightColor(1.0f),
      mVisible(false),
      mWorldPosition(0.0f),
      mGroupMask(0)
{
}

void Instance::init(Model* model)
{
    baseState.reset();
    mAlive = true;
    mHeld = false;
    mVisible = true;
    mParent = nullptr;
    mOwner = this;
    mSurviveParent = false;
    mPositionOnly = false;
    // worldState still holds the slot's previous contents until updateWorld runs; clearing this
    // flag makes a child's updateWorld refresh it first.
    mWorldCurrent = false;
    mModel = model;
    mTime = 0.0f;
    mSpeed = 1.0f;
    mLifetime = -1;
    mUpdateCount = 0;
    scale.reset();
    scale.setValueAll(1.0f);
    position.reset();
    rotation.reset();
    alpha.reset();
    alpha.setValue(1.0f);
    color.reset();
    color.setValueAll(1.0f);
    mLight = false;
    mLightColor = 1.0f;
    mGroupMask = 0;
    mAttachments.clear();
    // A reused slot gets a new serial, so a serial remembered from its earlier use no longer
    // matches.
    mSerial = gSerialCounter++;
}

void Instance::release()
{
    // Makes a second release harmless and ends the recursion through releaseChildren.
    if (!mAlive) {
        return;
    }
    mAlive = false;
    mHeld = false;
    mAttachments.clear();
    // Lowers the mark by one when the topmost slot is freed, so live slots stay at or below it.
    // Freeing a slot further down leaves a gap that the loops still visit.
    if (mPool && mPool->mHighWater == mIndex && mIndex > 0) {
        --mPool->mHighWater;
    }
    releaseChildren();
}

void Instance::releaseChildren()
{
    if (!mPool) {
        return;
    }
    for (int32_t i = 0; i <= mPool->mHighWater; ++i) {
        Instance& child = *mPool->mInstances.element(i);
        if (child.mParent != this || &child == this) {
            continue;
        }
        if (child.mSurviveParent) {
            // A survivor becomes a root that owns itself, and its direct children are pointed at
            // it as their owner.
            child.mParent = nullptr;
            child.mOwner = &child;
            for (int32_t j = 0; j <= mPool->mHighWater; ++j) {
                Instance& grandchild = *mPool->mInstances.element(j);
                if (grandchild.mParent == &child) {
                    grandchild.mOwner = &child;
                }
            }
        } else {
            // Release does not clear mParent, so a dead slot can still name this instance as
            // parent; for such a slot the call returns at once.
            child.release();
        }
    }
}

void Instance::cloneFrom(const Instance& source)
{
    // Cloning onto itself keeps the contents and just takes a new serial.
    if (&source != this) {
        mWorldCurrent = source.mWorldCurrent;
        mAlive = source.mAlive;
        // Whoever holds the source knows nothing of the copy.
        mHeld = false;
        mLifetime = source.mLifetime;
        mUpdateCount = source.mUpdateCount;
        mParent = source.mParent;
        mOwner = source.mOwner;
        mSurviveParent = source.mSurviveParent;
        mPositionOnly = source.mPositionOnly;
        mModel = source.mModel;
        mTime = source.mTime;
        mSpeed = source.mSpeed;
        mLight = source.mLight;
        mLightLevel = source.mLightLevel;
        mLightColor = source.mLightColor;
        mAttachments.clear();
        for (List<AttachedAnimation>::Iterator it(source.mAttachments); !it.atEnd(); it.next()) {
            AttachedAnimation* copy = mAttachments.addNew();
            // The animation is shared with the source while the time is copied, so the two play on
            // independently.
            copy->animation = it.current()->animation;
            copy->time = it.current()->time;
        }
        scale = source.scale;
        position = source.position;
        rotation = source.rotation;
        color = source.color;
        alpha = source.alpha;
        mVisible = source.mVisible;
        baseState = source.baseState;
        worldState = source.worldState;
        mWorldPosition = source.mWorldPosition;
        mGroupMask = source.mGroupMask;
    }
    // The slot's place stays its own.
    if (!mParent) {
        // The owner copied from a source without a parent would be the source itself. A copy with
        // a parent becomes another child of the same one; the source's children are not cloned.
        mOwner = this;
    }
    mSerial = gSerialCounter++;
}

void Instance::setModel(Model* model, bool keepIfSame)
{
    // With keepIfSame, the same model plays on from its current time and a null model is ignored.
    // Without it, the model is set, null included, and restarts at 0.
    if ((model && model != mModel) || !keepIfSame) {
        mModel = model;
        mTime = 0.0f;
    }
}

bool Instance::play(const char* name, bool keepIfSame)
{
    // Names are looked up in the container that owns the current model, so there has to be one
    // already.
    if (!mModel || !mModel->owner) {
        return false;
    }
    Model* found = mModel->owner->findModel(name);
    if (!found) {
        return false;
    }
    setModel(found, keepIfSame);
    return true;
}

void Instance::attachTo(Instance* parent, bool surviveParent, bool positionOnly)
{
    mParent = parent;
    // A null parent detaches the instance and makes it its own owner again.
    mOwner = parent ? parent : this;
    mSurviveParent = surviveParent;
    mPositionOnly = positionOnly;
}

void Instance::setLight(float level)
{
    if (level > 0.0f) {
        setLight(level, Vector3(1.0f));
    } else {
        mLight = false;
    }
}

void Instance::setLight(float level, const Vector3& rgb)
{
    mLight = true;
    mLightLevel = level;
    mLightColor = rgb;
}

void Instance::setColor(const Color& c)
{
    // updateWorld uses alpha as the surface's transparency and the colour as its ambient.
    alpha.setValue(c.alpha());
    color.setValue(c.rgb());
}

void Instance::randomizeRotation(bool x, bool y, bool z)
{
    GameRandom* random = GameRandom::instance();
    if (x) {
        rotation.x.setValue(random->getFloat(360.0f));
    }
    if (y) {
        rotation.y.setValue(random->getFloat(360.0f));
    }
    if (z) {
        rotation.z.setValue(random->getFloat(360.0f));
    }
}

void Instance::faceDirection(const Vector3& direction)
{
    float pitch;
    float yaw;
    GameMath::anglesFromDirection(pitch, yaw, direction);
    // Roll, the z channel, keeps its value.
    rotation.x.setValue(pitch);
    rotation.y.setValue(yaw);
    mWorldCurrent = false;
}

// The rotation channel of a child turns within its parent's axes, so the
// offset is carried back through the parent's world matrix; a position-only
// child keeps the world's axes.
Vector3 Instance::directionTo(const Vector3& point) const
{
    Vector3 d;
    // mWorldPosition dates from the last updateWorld, so aiming before the first one would measure
    // from a stale position.
    d.setSub(point, mWorldPosition);
    if (mParent && !mPositionOnly) {
        Matrix34 inverse;
        inverse.setInverse(mParent->worldState.world);
        Vector3 local;
        inverse.transformDirection(&local, d);
        // A parent scaled to nothing has no inverse: its axes are kept as
        // the world's rather than a NaN written into the rotation.
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) {
            d = local;
        }
    }
    return d;
}

void Instance::aimAt(const Vector3& point)
{
    faceDirection(directionTo(point));
}

void Instance::aimAtLevel(const Vector3& point)
{
    // Taking its own height for the target removes z from the world offset.
    aimAt(Vector3(point.x, point.y, mWorldPosition.z));
}

void Instance::turnToward(const Vector3& point)
{
    const Vector3 d = directionTo(point);
    // A point straight above or below, or at the instance itself, gives no heading, so the
    // rotation stays as it is.
    if (d.x == 0.0f && d.y == 0.0f) {
        return;
    }
    rotation.setValueXYZ(0.0f, 0.0f, Tarvik::Math::atan2(d.y, d.x));
    mWorldCurrent = false;
}

void Instance::freeze()
{
    scale.stop();
    position.stop();
    rotation.stop();
    color.stop();
    alpha.stop();
    mSpeed = 0.0f;
    // Lifetimes of 0 or less are not counted down in update, so a frozen instance does not expire
    // that way.
    mLifetime = 0;
}

void Instance::addAnimation(const SharedPtr<Animation>& animation, float delay)
{
    if (!animation.isSet()) {
        return;
    }
    AttachedAnimation* attached = mAttachments.addNew();
    attached->animation = animation;
    // Negative time is the wait: with a delay of 10 and speed 1 the time reaches 0 on the tenth
    // update, and draw applies the animation from then on.
    attached->time = -delay;
}

Vector3 Instance::localToWorld(const Vector3& point) const
{
    return worldState.localToWorld(point);
}

Vector3 Instance::localDirectionToWorld(const Vector3& direction) const
{
    return worldState.localDirectionToWorld(direction);
}

void Instance::update(int32_t groupMask)
{
    // Mask 0 updates every live instance; otherwise one shared bit is enough. A mask of 6 reaches
    // an instance in group 4 but not one in group 1.
    if (!mAlive || (groupMask != 0 && (groupMask & mGroupMask) == 0)) {
        return;
    }
    ++mUpdateCount;
    // Below zero the instance is still waiting to start: channels and lifetime stand still while
    // mTime and the attached animations move on.
    if (mTime >= 0.0f) {
        mWorldCurrent = false;
        position.update();
        rotation.update();
        scale.update();
        color.update();
        alpha.update();
        // A lifetime of 3 ends in the third counted update. The return matters, as release has
        // already emptied the attachments.
        if (mLifetime > 0 && --mLifetime == 0) {
            release();
            return;
        }
    }
    mTime += mSpeed;
    if (mTime >= 0.0f && mModel && mModel->isFinished(mTime) != 0) {
        release();
        return;
    }
    for (List<AttachedAnimation>::Iterator it(mAttachments); !it.atEnd();) {
        AttachedAnimation& attached = *it.current();
        attached.time += mSpeed;
        const float length = attached.animation->length;
        // A length of 0 or less means no end. Erasing already moves the iterator on, hence next in
        // the other branch alone.
        if (length > 0.0f && length <= attached.time) {
            it.erase(mAttachments);
        } else {
            it.next();
        }
    }
}

void Instance::updateWorld()
{
    // Set before visiting the parent, so a chain of parents that loops back on itself ends instead
    // of recursing forever.
    mWorldCurrent = true;
    if (mParent && !mParent->mWorldCurrent) {
        mParent->updateWorld();
    }

    DrawState own;
    own.surface.ambient = valueOf(color);
    own.surface.transparency = alpha.value();
    if (mParent) {
        if (mPositionOnly) {
            Transform follow;
            // Passes on the parent's place but not its rotation or scale; both this field and
            // mWorldPosition are in game units.
            follow.position = mParent->mWorldPosition;
            own.applyTransform(follow);
        } else {
            // Only the parent's matrices and frontEnd flag are inherited here, not its colour or
            // transparency.
            own.world *= mParent->worldState.world;
            own.rotation *= mParent->worldState.rotation;
            own.sprite *= mParent->worldState.sprite;
            own.frontEnd = mParent->worldState.frontEnd;
        }
    }
    Transform local;
    local.scale = valueOf(scale);
    local.rotation = valueOf(rotation);
    local.position = valueOf(position);
    own.applyTransform(local);

    worldState.reset();
    // baseState is the outer state, so its world comes before the parent's. Surfaces multiply:
    // base ambient 0.5 with colour 0.5 gives 0.25.
    worldState.compose(baseState);
    worldState.compose(own);

    worldState.world.transform(&mWorldPosition, Vector3(0.0f));
    mWorldPosition *= GameMath::kGamePerWorld;

    Manager* manager = Manager::instance();
    if (mLight && manager) {
        Light& light = manager->light(kPointLight);
        light.setPosition(mWorldPosition);
        Vector3 rgb;
        rgb.setMul(mLightColor, worldState.surface.ambient);
        rgb += worldState.surface.emission;
        light.setColor(rgb);
        // The light fades with the instance: level 2 at transparency 0.5 aims for 1.
        light.setTargetLevel(mLightLevel * worldState.surface.transparency);
    }
}

void Instance::draw()
{
    if (!mAlive || !isShown() || !mModel || (mParent && !mParent->isShown())) {
        return;
    }
    if (mAttachments.count() == 0) {
        mModel->draw(worldState, mTime);
        return;
    }
    // Animations change a copy, so their effect does not build up in worldState from one draw to
    // the next.
    DrawState state = worldState;
    for (List<AttachedAnimation>::Iterator it(mAttachments); !it.atEnd(); it.next()) {
        const AttachedAnimation& attached = *it.current();
        if (attached.time >= 0.0f) {
            attached.animation->apply(state, attached.time);
        }
    }
    mModel->draw(state, mTime);
}

} // namespace Picture
