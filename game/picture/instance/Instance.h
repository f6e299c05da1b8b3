#pragma once

#include "foundation/containers/List.h"
#include "foundation/containers/SharedPtr.h"
#include "picture/draw/DrawState.h"
#include "picture/model/Animation.h"
#include "picture/motion/Motion.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Color;

namespace Picture {

class InstancePool;
class Model;

// An animation played on top of an instance's model, on a clock of its own
// that starts below 0 when the attachment is delayed.
class AttachedAnimation {
public:
    AttachedAnimation() : time(0.0f) {}

    SharedPtr<Animation> animation;
    float time; // frames; applied from 0 on
};

// One animated use of a model in the world: a field symbol, a battle unit, a
// spark, a number popping up. It lives in a slot of an InstancePool, plays
// its model at its own time, moves by its motion channels, may follow a
// parent and may carry the picture manager's moving point light. A slot is
// reused by later creations; users keep the serial beside a pointer to
// notice that. Main thread only.
class Instance {
public:
    // A dead slot of no pool, serial 0.
    Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Restarts the slot playing the model (which may be null) with every
    // channel and flag at rest and a new serial.
    void init(Model* model);
    // Frees the slot. Children that survive their parent are detached; the
    // others are released with it, and so are theirs.
    void release();
    // Every field of the source, its attachments as new entries sharing the
    // same animations; then this slot's own place, itself as owner when it
    // has no parent, and a new serial.
    void cloneFrom(const Instance& source);

    // Sets the model and time 0 when the model is set and differs, or
    // whenever keepIfSame is false.
    void setModel(Model* model, bool keepIfSame);
    // setModel of the model of that name in the current model's container;
    // false, keeping the model, when there is none.
    bool play(const char* name, bool keepIfSame);

    float time() const { return mTime; }
    void setTime(float time) { mTime = time; }
    float speed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    // Updates left (counted while the time is not negative); 0 or less lives
    // for ever.
    int32_t lifetime() const { return mLifetime; }
    void setLifetime(int32_t updates) { mLifetime = updates; }
    int32_t updateCount() const { return mUpdateCount; }

    bool isAlive() const { return mAlive; }
    // A user that goes on driving the instance through its pointer (a
    // battle unit's model, a field symbol, a beam or needle of a live
    // effect) holds it, and a full pool never takes a held instance over.
    // Released or restarted, the slot is free of its holder.
    void setHeld(bool held) { mHeld = held; }
    bool isHeld() const { return mHeld; }
    // Visible and started.
    bool isShown() const { return mVisible && mTime >= 0.0f; }
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }
    Model* model() const { return mModel; }
    int32_t serial() const { return mSerial; }
    int32_t index() const { return mIndex; }
    InstancePool* pool() const { return mPool; }
    int32_t groupMask() const { return mGroupMask; }
    void setGroupMask(int32_t mask) { mGroupMask = mask; }
    // Game units, as of the last world computation.
    const Tarvik::Math::Vector3& worldPosition() const { return mWorldPosition; }

    // Follows the parent (null detaches). A child that survives its parent is
    // detached when the parent is released; a position-only child follows
    // the parent's world position alone, not its turn, scale or layer.
    void attachTo(Instance* parent, bool surviveParent, bool positionOnly);
    Instance* parent() const { return mParent; }
    Instance* owner() const { return mOwner; }

    // A level above 0 carries the point light, white; otherwise none.
    void setLight(float level);
    void setLight(float level, const Tarvik::Math::Vector3& rgb);

    // Alpha from the colour's alpha, the colour channel from its red, green
    // and blue.
    void setColor(const Color& color);
    // Each chosen angle anywhere on the circle.
    void randomizeRotation(bool x, bool y, bool z);
    // Rotation x and y towards the direction; z kept.
    void faceDirection(const Tarvik::Math::Vector3& direction);
    // Faces a point (game units in the world).
    void aimAt(const Tarvik::Math::Vector3& point);
    // aimAt with the point lifted or lowered to the instance's own height.
    void aimAtLevel(const Tarvik::Math::Vector3& point);
    // Turns about z alone towards the point; nothing when it lies straight
    // above or below.
    void turnToward(const Tarvik::Math::Vector3& point);
    // Stops every channel where it is and the time with it, and lives for
    // ever.
    void freeze();
    // Attaches the animation (nothing when empty) after delay updates.
    void addAnimation(const SharedPtr<Animation>& animation, float delay);
    int32_t attachmentCount() const { return mAttachments.count(); }

    // Through the world state, game units in and out.
    Tarvik::Math::Vector3 localToWorld(const Tarvik::Math::Vector3& point) const;
    Tarvik::Math::Vector3 localDirectionToWorld(const Tarvik::Math::Vector3& direction) const;

    // One frame: channels, lifetime, time, the end of the model and the
    // attachments. A non-zero mask passes only instances sharing a bit.
    void update(int32_t groupMask);
    // Draws the model with the world state at the time, the started
    // attachments applied; nothing while it or its parent is not shown.
    void draw();
    // The world state and position, parents first, and the point light.
    void updateWorld();

private:
    friend class InstancePool;

    // The direction from the instance to the point, in the axes that its
    // rotation channel turns in.
    Tarvik::Math::Vector3 directionTo(const Tarvik::Math::Vector3& point) const;
    // Detaches or releases the slots of this pool that follow this one.
    void releaseChildren();

    InstancePool* mPool;
    int32_t mIndex;
    bool mWorldCurrent;
    int32_t mSerial;
    bool mAlive;
    bool mHeld;
    int32_t mLifetime;
    int32_t mUpdateCount;
    Instance* mParent;
    Instance* mOwner;
    bool mSurviveParent;
    bool mPositionOnly;
    Model* mModel;
    float mTime;  // frames; negative = not started
    float mSpeed; // added to the time per update
    bool mLight;
    float mLightLevel;
    Tarvik::Math::Vector3 mLightColor;
    List<AttachedAnimation> mAttachments;
    bool mVisible;
    Tarvik::Math::Vector3 mWorldPosition; // game units
    int32_t mGroupMask;

public:
    // Moved by their users directly: game units, degrees, factors.
    VectorMotion scale;
    VectorMotion position;
    VectorMotion rotation;
    VectorMotion color;
    Motion alpha;
    // Set by users and applied first; the world state is computed from it.
    DrawState baseState;
    DrawState worldState;
};

} // namespace Picture
