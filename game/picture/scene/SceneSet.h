#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"
#include "picture/container/Container.h"
#include "picture/scene/SceneTerrain.h"

#include <cstdint>

namespace Picture {
class DrawState;
class Model;
}

// The static scenery of a screen: picture containers, models placed from
// them with a start and an optional lifetime, and field-map terrains. The
// title, the play state, the field and the battle own scene sets; scene
// documents fill them at once and scripts add and remove pieces. Placed
// models point into the containers of the same set. Main thread only.
class SceneSet {
public:
    class NamedContainer {
    public:
        Picture::Container container;
        String name; // empty: not found by name
    };

    class PlacedModel {
    public:
        PlacedModel() : model(nullptr), start(0.0f), limit(0.0f) {}

        Picture::Model* model; // never null; belongs to a container of the set
        String name;           // may be empty
        float start;           // scene frame at which the model's time 0 lies
        float limit;           // above 0: frames until the entry ends
    };

    SceneSet();
    // The maps, the placed models, then the containers.
    ~SceneSet();
    SceneSet(const SceneSet&) = delete;
    SceneSet& operator=(const SceneSet&) = delete;

    // Clears, then reads a scene document: its "container" and "map"
    // elements, with files relative to the document's folder.
    void load(const char* path);
    // The placed models first, then the containers they point into, then the
    // maps.
    void clear();

    NamedContainer* addContainer(const char* path, const char* name);
    // Null for an empty name.
    NamedContainer* findContainer(const char* name) const;

    // Placing nothing would leave the draw a null model: a missing model is
    // skipped with a log line, and the result is null.
    PlacedModel* addModel(Picture::Model* model, const char* name, float start, float limit);
    PlacedModel* addModel(const char* containerName, const char* modelName, const char* name, float start,
                          float limit);
    // Starts at the sequence's current frame.
    PlacedModel* addModelNow(const char* containerName, const char* modelName, const char* name, float limit);
    // The first placed model of that name; null for an empty name.
    PlacedModel* findModel(const char* name) const;
    // Removes the first placed model of that name: 1, or 0 when none.
    int32_t removeModel(const char* name);

    // The maps, then each placed model at the time since its start; entries
    // whose limit has passed are removed instead.
    void draw(const Picture::DrawState& state, float time);
    // draw with a default state at the sequence's frame.
    void update();

    int32_t containerCount() const { return mContainers.count(); }
    // In load order; for viewers that wait for the textures.
    const Picture::Container& container(int32_t i) const { return mContainers.get(i)->container; }
    int32_t placedCount() const { return mPlaced.count(); }
    int32_t mapCount() const { return mMaps.count(); }
    SceneTerrain* map(int32_t i) const { return mMaps.element(i)->get(); }

private:
    List<NamedContainer> mContainers;
    List<PlacedModel> mPlaced;
    Array2D<AutoPtr<SceneTerrain>> mMaps;
};
