#pragma once

#include "foundation/containers/SharedPtr.h"
#include "foundation/text/String.h"
#include "picture/curve/Curve.h"
#include "picture/curve/VectorCurve.h"

namespace Nml {
class Element;
}

namespace Picture {

class DrawState;

// Surface and transform channels over time, each a keyframe curve looping
// over its own length. Shared: a container's named animation, the models
// that name it and the instances it is attached to each hold a reference.
class Animation {
public:
    // Constant curves that change nothing: white ambient and diffuse, no
    // emission or specular, opaque, no sharpness, no turn, unit scale, no
    // move; endless.
    Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // "time" gives the length; the channels are child elements. Colours,
    // transparency, sharpness and scale are percentages in the document.
    void load(const Nml::Element& element);
    // Composes the surface at the time onto the state (with colour blend 1:
    // diffuse, ambient and transparency multiply, emission, specular and
    // sharpness add), then applies the transform at the time.
    void apply(DrawState& state, float time) const;

    VectorCurve ambient;
    VectorCurve emission;
    VectorCurve specular;
    VectorCurve diffuse;
    Curve transparency;
    Curve sharpness;
    VectorCurve rotate;   // degrees
    VectorCurve scale;
    VectorCurve position; // game units
    float length;         // frames; 0 = endless
};

// An animation known to a container by name; a new one holds a new default
// animation.
class NamedAnimation {
public:
    NamedAnimation();
    NamedAnimation(const NamedAnimation&) = delete;
    NamedAnimation& operator=(const NamedAnimation&) = delete;

    SharedPtr<Animation> animation;
    String name;
};

} // namespace Picture
