#pragma once

namespace Picture {
class DrawState;
}

// What a scene set needs of a field-map terrain: built from a field-map
// file and drawn inside the scene under the scene's state. The field's map
// terrain provides it; the scene set owns the terrains it loads.
class SceneTerrain {
public:
    virtual ~SceneTerrain() = default;
    // The ".fmf" file at the path (without its extension).
    virtual void load(const char* path) = 0;
    // Every built piece and object, each state combined with the parent's.
    virtual void drawWith(const Picture::DrawState& parent, float time) = 0;
};
