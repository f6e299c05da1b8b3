#pragma once

#include "foundation/containers/Array2D.h"
#include "picture/instance/Instance.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Picture {

class Model;

// A fixed array of instance slots, updated and drawn once per frame. The
// field site and the battle each own one. Up to four pools exist at once and
// all of them are registered, so that a deleted model releases every
// instance that still plays it. A pool never allocates after it is built;
// loops over it stop at the highest slot that may be alive.
class InstancePool {
public:
    static constexpr int32_t kRegistrySize = 4;

    // count slots (at least one), registered in the first free registry slot.
    // A fifth pool could not be reached by a deleted model and is refused.
    explicit InstancePool(int32_t count);
    // Leaves the registry, then destroys the instances.
    ~InstancePool();
    InstancePool(const InstancePool&) = delete;
    InstancePool& operator=(const InstancePool&) = delete;

    // A fresh instance playing the model (which may be null), in the first
    // free slot from startIndex on. A full pool takes over its last slot
    // that no user holds.
    Instance* create(Model* model, int32_t startIndex);
    // A copy of the source in the first free slot.
    Instance* clone(const Instance& source);
    // An instance without a model at the position (game units) carrying the
    // point light for that many updates; the packed form ignores alpha.
    Instance* createLight(float level, int32_t lifetime, const Tarvik::Math::Vector3& position,
                          const Tarvik::Math::Vector3& rgb);
    Instance* createLight(float level, int32_t lifetime, const Tarvik::Math::Vector3& position, uint32_t argb);

    // Every live instance once, in slot order.
    void update(int32_t groupMask);
    // World states first, so that parents are placed before their children
    // draw, then every shown instance with a model.
    void draw();
    void releaseAll();

    int32_t count() const { return mInstances.count(); }
    // Every slot is alive: the next create takes over the last one.
    bool isFull() const;
    int32_t highWaterMark() const { return mHighWater; }
    Instance& instance(int32_t i) { return *mInstances.element(i); }
    const Instance& instance(int32_t i) const { return *mInstances.element(i); }

    // Releases the live instances of every registered pool that play the
    // model.
    static void releaseModel(const Model* model);
    // Empties the registry at start-up; pools leave it by themselves, so
    // there is nothing to destroy.
    static void createRegistry();
    static void destroyRegistry() {}
    // Registry slot i, null when free.
    static InstancePool* registered(int32_t i);

private:
    friend class Instance;

    // The first slot that is not alive from start on, wrapping once. When
    // every slot is alive the last one whose instance is not held is taken
    // (the very last when all are held): its occupant (and the children
    // that follow it) is released first, so that nothing keeps pointing at
    // the instance that is restarted there; a kept occupant (the source of
    // a clone) loses only its children. Raises the mark.
    Instance& takeSlot(int32_t start, const Instance* keep);

    int32_t mHighWater;
    Array2D<Instance> mInstances;
};

} // namespace Picture
