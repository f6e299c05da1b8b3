/*
 * Hands out instance slots from a fixed array and runs them through their update and draw each
 * frame. Creating, cloning and making a light all go through takeSlot, which picks a dead slot or
 * evicts an occupant and raises the high-water mark; update lowers the mark again, and both
 * per-frame loops stop at it. A registry shared by the pools lets releaseModel reach the instances
 * in each of them, so createRegistry must not run once a pool exists, or that pool drops out of
 * it.
 */
#include "picture/instance/InstancePool.h"

#include "foundation/containers/FixedArray.h"
#include "picture/color/Color.h"
#include "picture/model/InstanceServices.h"

#include "Tarvik/Base/Assert.h"

namespace Picture {

namespace {

FixedArray<InstancePool*, InstancePool::kRegistrySize> gPools;

} // namespace

InstancePool::InstancePool(int32_t count) : mHighWater(0)
{
    ASSERT(count > 0 && "InstancePool : a pool needs at least one slot.");
    // The search ends at the first empty entry, so the place left by a destroyed pool is used
    // again.
    int32_t free = -1;
    for (int32_t i = 0; i < kRegistrySize && free < 0; ++i) {
        if (*gPools.element(i) == nullptr) {
            free = i;
        }
    }
    // An unregistered pool would keep drawing models that were deleted.
    ASSERT(free >= 0 && "InstancePool : no more than four pools can exist at once.");
    mInstances.setSize(count);
    for (int32_t i = 0; i < count; ++i) {
        Instance& slot = *mInstances.element(i);
        slot.mPool = this;
        slot.mIndex = i;
    }
    *gPools.element(free) = this;
}

// The body runs before the members are destroyed, so the pool has left the registry by the time
// its instances go.
InstancePool::~InstancePool()
{
    for (int32_t i = 0; i < kRegistrySize; ++i) {
        if (*gPools.element(i) == this) {
            *gPools.element(i) = nullptr;
        }
    }
}

void InstancePool::createRegistry()
{
    for (int32_t i = 0; i < kRegistrySize; ++i) {
        *gPools.element(i) = nullptr;
    }
}

InstancePool* InstancePool::registered(int32_t i)
{
    return *gPools.element(i);
}

Instance& InstancePool::takeSlot(int32_t start, const Instance* keep)
{
    const int32_t n = count();
    if (start < 0 || start >= n) {
        start = 0;
    }
    int32_t taken = -1;
    // Counting the tries ends the walk after one full round: with 8 slots and start 6 the order is
    // 6, 7, 0, 1 and on to 5.
    for (int32_t tried = 0, i = start; tried < n; ++tried, i = (i + 1) % n) {
        if (!mInstances.element(i)->mAlive) {
            taken = i;
            break;
        }
    }
    if (taken < 0) {
        // A held instance is still driven through its pointer: restarted
        // under its user, it would show the new picture where the user puts
        // it and be released with the user.
        taken = n - 1;
        // In a full pool of 8 with slots 6 and 7 held, slot 5 is taken. With all 8 held, taken
        // keeps its preset 7 and a held occupant gives way.
        for (int32_t i = n - 1; i >= 0; --i) {
            if (!mInstances.element(i)->mHeld) {
                taken = i;
                break;
            }
        }
        Instance& occupant = *mInstances.element(taken);
        // The slot picked may be the source of the clone, which must stay alive for cloneFrom to
        // read; the source is then copied onto itself.
        if (&occupant == keep) {
            occupant.releaseChildren();
        } else {
            occupant.release();
        }
    }
    // Without this the loops in update and draw would stop short of the new occupant.
    if (mHighWater < taken) {
        mHighWater = taken;
    }
    return *mInstances.element(taken);
}

Instance* InstancePool::create(Model* model, int32_t startIndex)
{
    Instance& slot = takeSlot(startIndex, nullptr);
    slot.init(model);
    return &slot;
}

Instance* InstancePool::clone(const Instance& source)
{
    Instance& slot = takeSlot(0, &source);
    slot.cloneFrom(source);
    return &slot;
}

Instance* InstancePool::createLight(float level, int32_t lifetime, const Tarvik::Math::Vector3& where,
                                    const Tarvik::Math::Vector3& rgb)
{
    Instance* light = create(nullptr, 0);
    light->position.setValue(where);
    light->setLifetime(lifetime);
    light->setLight(level, rgb);
    return light;
}

Instance* InstancePool::createLight(float level, int32_t lifetime, const Tarvik::Math::Vector3& where, uint32_t argb)
{
    return createLight(level, lifetime, where, Color(argb).rgb());
}

void InstancePool::update(int32_t groupMask)
{
    int32_t highest = 0;
    // Slot 0 needs no test, being the fallback: with the mark at 9 and only slots 0 and 4 alive,
    // the mark drops to 4.
    for (int32_t i = mHighWater; i > 0; --i) {
        if (mInstances.element(i)->mAlive) {
            highest = i;
            break;
        }
    }
    mHighWater = highest;
    for (int32_t i = 0; i <= highest; ++i) {
        mInstances.element(i)->update(groupMask);
    }
}

void InstancePool::draw()
{
    for (int32_t i = 0; i <= mHighWater; ++i) {
        Instance& slot = *mInstances.element(i);
        // Placing a child places its parent first, even one in a later slot, which this pass then
        // finds current and skips.
        if (slot.mAlive && !slot.mWorldCurrent) {
            slot.updateWorld();
        }
    }
    for (int32_t i = 0; i <= mHighWater; ++i) {
        mInstances.element(i)->draw();
    }
}

void InstancePool::releaseAll()
{
    for (int32_t i = count() - 1; i >= 0; --i) {
        mInstances.element(i)->release();
    }
}

void InstancePool::releaseModel(const Model* model)
{
    for (int32_t p = 0; p < kRegistrySize; ++p) {
        InstancePool* pool = *gPools.element(p);
        if (!pool) {
            continue;
        }
        for (int32_t i = 0; i <= pool->mHighWater; ++i) {
            Instance& slot = *pool->mInstances.element(i);
            // Tested afresh for each slot, since releasing a parent may already have released
            // children further on.
            if (slot.mAlive && slot.mModel == model) {
                slot.release();
            }
        }
    }
}

bool InstancePool::isFull() const
{
    for (int32_t i = 0; i < mInstances.count(); ++i) {
        if (!mInstances.element(i)->isAlive()) {
            return false;
        }
    }
    return true;
}

void InstanceServices::releaseModel(const Model* model)
{
    InstancePool::releaseModel(model);
}

} // namespace Picture
