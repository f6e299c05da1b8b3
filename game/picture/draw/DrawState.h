#pragma once

#include "picture/draw/Surface.h"
#include "picture/draw/Transform.h"

#include "Tarvik/Math/Matrix.h"

#include <cstdint>

namespace Picture {

// The render state of one draw. A plain value: copied into the draw queues
// and instances, composed from parent to child down a model tree, and sent
// to the graphics manager just before its batch is drawn.
class DrawState {
public:
    static constexpr int32_t kBlendInherit = 6;  // drawn as opaque
    static constexpr int32_t kCullInherit = 3;   // drawn as clockwise faces culled
    static constexpr int32_t kLightCount = 4;

    DrawState();
    void reset();

    // -1: inherit; 0: opaque; 1 .. 5 that blend with depth writes off. The
    // depth test (and, for -1 and 0, depth writes) go on. Other values change
    // nothing.
    void setBlendMode(int32_t value);

    // Applies an inner state (a material, a child's state) on top of this.
    void compose(const DrawState& inner);
    void setComposed(const DrawState& outer, const DrawState& inner);
    // The surface part of compose: with the inner colour blend b, diffuse,
    // ambient and transparency become ((1 - b) + b x this) x inner, emission,
    // specular and sharpness this x b + inner.
    void composeSurface(const Surface& inner);

    // Replaces (set) or multiplies onto (apply) the world matrix and the
    // rotation; in sprite mode the sprite matrix instead.
    void setTransform(const Transform& transform);
    void applyTransform(const Transform& transform);
    void setPosition(float x, float y, float z);
    void setPosition(const Tarvik::Math::Vector3& position);

    // Game units in and out.
    Tarvik::Math::Vector3 localToWorld(const Tarvik::Math::Vector3& point) const;
    Tarvik::Math::Vector3 localDirectionToWorld(const Tarvik::Math::Vector3& direction) const;

    // Mirrors the world matrix by the reverse flags, which are then cleared.
    void applyReverse();
    // Turns a sprite state into a plain one just before drawing: the
    // billboard about the state's origin, its own rotation removed, then the
    // sprite matrix.
    void resolveSprite();
    // Sends the state to the graphics manager.
    void apply() const;

    int32_t blendMode;
    bool depthTest;
    bool depthWrite;
    bool mirrorParity; // an odd number of mirrorings so far: the culled face swaps
    int32_t cullMode;
    bool lights[kLightCount];
    bool background;
    bool frontEnd;
    int32_t spriteMode; // 0 none, 1 yaw billboard, 2 full billboard
    bool negative;
    int32_t firstIndex;    // 0 = from the start
    int32_t triangleCount; // -1 = all
    bool reverseX;
    bool reverseY;
    bool reverseZ;
    bool immediate;
    // The texture's edge texels are read beyond its edges instead of the
    // opposite edge: pictures of the 2-D interface, scaled on screen.
    bool clampTexture;
    Tarvik::Math::Matrix34 world;    // world units
    Tarvik::Math::Matrix33 rotation; // the rotations in world, for sprites to remove
    Tarvik::Math::Matrix34 sprite;   // transforms given in sprite mode, after the billboard
    Surface surface;

private:
    void mirror(bool x, bool y, bool z);
};

} // namespace Picture
