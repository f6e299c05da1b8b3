#pragma once

#include "foundation/containers/List.h"

class MapTerrain;

// The terrains whose floor and wall geometry is still being built. Only the
// first advances, by one piece per step, so loading a map never stalls a
// frame and a second terrain waits until the first is complete. The game root
// steps the queue once per sub-step, after the draw queues are flushed.
//
// The queue holds plain pointers: a terrain adds itself when it loads and
// takes itself out when it is destroyed.
class MapBuildQueue {
public:
    // Does nothing when the queue exists.
    static void create();
    // Null before create and after destroy.
    static MapBuildQueue* instance();
    // Forgets the terrains; they are not touched.
    static void destroy();

    MapBuildQueue(const MapBuildQueue&) = delete;
    MapBuildQueue& operator=(const MapBuildQueue&) = delete;

    // Appends the terrain unless it is queued already.
    void add(MapTerrain* terrain);
    // Every entry of the terrain goes.
    void remove(const MapTerrain* terrain);
    bool contains(const MapTerrain* terrain) const;
    int32_t count() const;
    // One piece of the first terrain; a terrain that had nothing left to
    // build leaves the queue on that step.
    void step();

private:
    MapBuildQueue() = default;
    ~MapBuildQueue();

    // A plain pointer per node, so that the list never deletes a terrain.
    struct Entry {
        MapTerrain* terrain = nullptr;
    };
    List<Entry> mEntries;
};
