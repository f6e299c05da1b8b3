#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/containers/SharedPtr.h"
#include "foundation/text/String.h"
#include "picture/collision/CollisionShape.h"
#include "picture/model/Animation.h"

#include <cstdint>

namespace Picture {

class Batch;
class Container;
class DrawState;
class Material;
class Model;

// One step of a circuit: the model it shows and for how long.
class Frame {
public:
    Frame() : model(nullptr), delay(0) {}

    Model* model;          // not owned; may be null
    int32_t delay;         // frames; 0 or less: the frame holds for ever
    CollisionShape shape;  // world units
};

// The frames a model shows from one side, played in turn.
class Circuit {
public:
    Circuit() : owner(nullptr) {}

    // The frame that shows at the time and the time within it. When every
    // frame has a positive delay the circuit loops; a frame without one
    // holds for ever. Null without frames.
    const Frame* frameAt(float time, float& within) const;
    // The frame at the time draws its model with the time within the frame.
    void draw(const DrawState& state, float time) const;

    Array2D<Frame> frames;
    String name;
    Model* owner;
};

// The drawable unit of a picture document: circuits of frames chosen by the
// side the camera sees it from, sub-models, batches, the materials and
// animations composed onto all of them, and a next model that takes over
// after a delay. Everything it points at belongs to its container.
class Model {
public:
    Model();
    // Instances that still play this model are released first.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // time x speed + count.
    float localTime(float time) const { return time * speed + count; }

    // 0 while the model, or the model of its next chain that plays at the
    // time, is still playing; otherwise how many whole delays of that last
    // model have passed (at least 1).
    int32_t isFinished(float time) const;

    // The model of the next chain that plays at the time, with its own local
    // time; the chain is followed wherever a delay has passed and a next
    // model waits. Null when the chain cannot settle (a cycle whose time
    // never runs down).
    const Model* playingAt(float time, float& local) const;

    // Draws the model at the time: whatever of the next chain plays then,
    // its materials and animations composed onto a copy of the state, the
    // circuit of the side the camera sees, the sub-models and the batches.
    // A model already being drawn is not drawn again among its own parts,
    // and parts nested more than 64 deep are not drawn. The picture manager
    // must exist.
    void draw(const DrawState& state, float time) const;
    // Draws the model once more after a draw with the state that wrote its
    // depths: blended at half opacity without the depth test, so that it
    // shows through what stands before it, then as it is on its own depths,
    // so that where nothing does its far side does not show through its
    // near side.
    void drawSeenThrough(const DrawState& state, float time) const;
    // Composes the materials onto the state in order, then applies the
    // animations at the time; returns how many animations there are.
    int32_t applyLooks(DrawState& state, float time) const;
    // With several circuits, the one of the side the camera sees the model
    // from (circuit 0 for a model out of view); null without circuits.
    const Circuit* chooseCircuit(const DrawState& state) const;

    Array2D<Circuit> circuits;
    Array2D<Model*> subModels;
    Array2D<Batch*> batches;
    Array2D<Material*> materials;
    Array2D<SharedPtr<Animation>> animations;
    Model* next;     // may be null
    float delay;     // frames; 0 or less: no hand-over
    float count;     // frames added to the local time
    float speed;     // factor on the time
    String name;
    Container* owner;
};

} // namespace Picture
