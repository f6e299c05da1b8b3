/*
 * Holds the one shared queue and advances the terrain at its head. Terrains are served in the
 * order they were added. A terrain must be removed before it is deleted, because step calls
 * through the stored pointer.
 */
#include "terrain/MapBuildQueue.h"

#include "terrain/MapTerrain.h"

namespace {

MapBuildQueue* gMapBuildQueue = nullptr;

} // namespace

void MapBuildQueue::create()
{
    if (!gMapBuildQueue) {
        gMapBuildQueue = new MapBuildQueue();
    }
}

MapBuildQueue* MapBuildQueue::instance()
{
    return gMapBuildQueue;
}

void MapBuildQueue::destroy()
{
    delete gMapBuildQueue;
    gMapBuildQueue = nullptr;
}

MapBuildQueue::~MapBuildQueue()
{
    mEntries.clear();
}

void MapBuildQueue::add(MapTerrain* terrain)
{
    if (!terrain || contains(terrain)) {
        return;
    }
    mEntries.addNew()->terrain = terrain;
}

void MapBuildQueue::remove(const MapTerrain* terrain)
{
    List<Entry>::Iterator i(mEntries);
    while (!i.atEnd()) {
        if (i.current()->terrain == terrain) {
            // Erasing already moves the iterator on, so next is called only when the entry stays.
            i.erase(mEntries);
        } else {
            i.next();
        }
    }
}

bool MapBuildQueue::contains(const MapTerrain* terrain) const
{
    for (List<Entry>::Iterator i(mEntries); !i.atEnd(); i.next()) {
        if (i.current()->terrain == terrain) {
            return true;
        }
    }
    return false;
}

int32_t MapBuildQueue::count() const
{
    return mEntries.count();
}

void MapBuildQueue::step()
{
    Entry* head = mEntries.first();
    if (!head) {
        return;
    }
    // The next terrain gets its first piece on the following call, not on this one.
    if (head->terrain->buildStep()) {
        mEntries.removeAt(0);
    }
}
