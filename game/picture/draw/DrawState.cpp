/*
 * Merges nested render states from the outermost in and sends the result to the graphics manager.
 * With spriteMode 0, transforms go into world and rotation together; in a sprite mode they gather
 * in sprite, and resolveSprite later folds them back into world. Mirroring scales world and keeps
 * mirrorParity in step, and apply reads that parity to choose the culled face, so applyReverse has
 * to come before apply. The matrices and the index range are not sent by apply.
 */
#include "picture/draw/DrawState.h"

#include "foundation/configuration/Configuration.h"
#include "picture/draw/DrawServices.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Graphics/Manager.h"

namespace Picture {

namespace {

using Tarvik::Math::Matrix33;
using Tarvik::Math::Matrix34;
using Tarvik::Math::Vector3;

// ((1 - b) + b x outer) x inner, per component.
Vector3 blendMultiply(float b, const Vector3& outer, const Vector3& inner)
{
    // With b = 0 the outer value drops out and inner stays as it is; with b = 1 this is a plain
    // product. For b = 0.5, outer 0.2 and inner 1 the result is 0.5 + 0.1 = 0.6.
    return Vector3(((1.0f - b) + b * outer.x) * inner.x, ((1.0f - b) + b * outer.y) * inner.y,
                   ((1.0f - b) + b * outer.z) * inner.z);
}

} // namespace

DrawState::DrawState()
{
    reset();
}

void DrawState::reset()
{
    // These are the neutral values for compose: a freshly reset inner state leaves the outer one's
    // modes, flags and matrices as they were.
    blendMode = kBlendInherit;
    depthTest = true;
    depthWrite = true;
    cullMode = kCullInherit;
    for (bool& light : lights) {
        light = false;
    }
    background = false;
    frontEnd = false;
    spriteMode = 0;
    negative = false;
    firstIndex = 0;
    triangleCount = -1;
    mirrorParity = false;
    reverseX = false;
    reverseY = false;
    reverseZ = false;
    world.setIdentity();
    rotation.setIdentity();
    sprite.setIdentity();
    immediate = false;
    clampTexture = false;
    surface.reset();
}

void DrawState::setBlendMode(int32_t value)
{
    if (value == -1 || value == 0) {
        blendMode = value == -1 ? kBlendInherit : 0;
        depthTest = true;
        depthWrite = true;
    } else if (value >= 1 && value <= 5) {
        blendMode = value;
        depthTest = true;
        depthWrite = false;
    }
}

void DrawState::compose(const DrawState& inner)
{
    // The mode tested is this state's own, before inner.spriteMode is taken over below. A material
    // that switches sprite mode on therefore still puts its world into world, and states composed
    // after it go into sprite.
    if (spriteMode != 0) {
        sprite *= inner.world;
    } else {
        world *= inner.world;
        rotation *= inner.rotation;
    }
    sprite *= inner.sprite;

    if (inner.blendMode != kBlendInherit) {
        blendMode = inner.blendMode;
    }
    // Once an outer or inner state turns a depth flag off, later composing cannot turn it on
    // again.
    depthTest = depthTest && inner.depthTest;
    depthWrite = depthWrite && inner.depthWrite;
    if (inner.cullMode != kCullInherit) {
        cullMode = inner.cullMode;
    }
    for (int32_t i = 0; i < kLightCount; ++i) {
        lights[i] = lights[i] || inner.lights[i];
    }
    frontEnd = frontEnd || inner.frontEnd;
    background = background || inner.background;
    if (inner.spriteMode != 0) {
        spriteMode = inner.spriteMode;
    }
    // Exclusive or: a negative inside a negative cancels out.
    negative = negative != inner.negative;
    if (inner.firstIndex != 0) {
        firstIndex = inner.firstIndex;
    }
    // Both 0 and -1 keep the outer count, so an inner state cannot widen a limited range back to
    // all triangles.
    if (inner.triangleCount > 0) {
        triangleCount = inner.triangleCount;
    }
    // Comes after the inner world was multiplied in, so the flip is along the inner axes. Flags
    // that applyReverse has used up are false here, and their effect arrives through
    // inner.mirrorParity on the next line instead.
    mirror(inner.reverseX, inner.reverseY, inner.reverseZ);
    mirrorParity = mirrorParity != inner.mirrorParity;
    composeSurface(inner.surface);
    immediate = immediate || inner.immediate;
    clampTexture = clampTexture || inner.clampTexture;
}

void DrawState::setComposed(const DrawState& outer, const DrawState& inner)
{
    *this = outer;
    compose(inner);
}

void DrawState::composeSurface(const Surface& inner)
{
    // The blend is the inner surface's; this surface's own colorBlend stays unchanged. With b = 1,
    // transparency 0.5 outside and 0.8 inside gives 0.4; with b = 0 it gives 0.8.
    const float b = inner.colorBlend;
    surface.diffuse = blendMultiply(b, surface.diffuse, inner.diffuse);
    surface.ambient = blendMultiply(b, surface.ambient, inner.ambient);
    surface.emission *= b;
    surface.emission += inner.emission;
    surface.specular *= b;
    surface.specular += inner.specular;
    surface.transparency = ((1.0f - b) + b * surface.transparency) * inner.transparency;
    surface.sharpness = surface.sharpness * b + inner.sharpness;
}

void DrawState::mirror(bool x, bool y, bool z)
{
    if (!x && !y && !z) {
        return;
    }
    world.scale(x ? -1.0f : 1.0f, y ? -1.0f : 1.0f, z ? -1.0f : 1.0f);
    // True for one or three mirrored axes. Mirroring two is a half turn and keeps the winding: for
    // x and y, true != (true != false) is false.
    mirrorParity = mirrorParity != (x != (y != z));
}

void DrawState::setTransform(const Transform& transform)
{
    // spriteMode must have its final value before this call, since it picks the matrix that is
    // replaced.
    if (spriteMode != 0) {
        transform.matrix(sprite);
    } else {
        transform.matrix(world, &rotation);
    }
}

void DrawState::applyTransform(const Transform& transform)
{
    Matrix34 matrix;
    Matrix33 turn;
    transform.matrix(matrix, &turn);
    if (spriteMode != 0) {
        sprite *= matrix;
    } else {
        world *= matrix;
        rotation *= turn;
    }
}

void DrawState::setPosition(float x, float y, float z)
{
    // The fresh Transform has no rotation and scale 1, so setting a position also discards the
    // rotation and scale of the matrix it replaces.
    Transform transform;
    transform.position.set(x, y, z);
    setTransform(transform);
}

void DrawState::setPosition(const Vector3& position)
{
    setPosition(position.x, position.y, position.z);
}

Vector3 DrawState::localToWorld(const Vector3& point) const
{
    Vector3 local = point;
    local *= GameMath::kWorldPerGame;
    Vector3 out;
    world.transform(&out, local);
    out *= GameMath::kGamePerWorld;
    return out;
}

Vector3 DrawState::localDirectionToWorld(const Vector3& direction) const
{
    // Translation does not apply to a direction, but the scale in world does, so a unit vector may
    // come back with another length.
    Vector3 local = direction;
    local *= GameMath::kWorldPerGame;
    Vector3 out;
    world.transformDirection(&out, local);
    out *= GameMath::kGamePerWorld;
    return out;
}

void DrawState::applyReverse()
{
    // Clearing the flags afterwards keeps a second call, or a later compose of this state, from
    // mirroring again.
    mirror(reverseX, reverseY, reverseZ);
    reverseX = false;
    reverseY = false;
    reverseZ = false;
}

void DrawState::resolveSprite()
{
    if (spriteMode == 0) {
        return;
    }
    Vector3 origin;
    world.transform(&origin, Vector3(0.0f));
    // Builds T(origin) x billboard x T(-origin) x world, which turns the state about its own
    // origin rather than the world's. Front-end states get no billboard. spriteMode stays set, so
    // a second call would apply the billboard again.
    Matrix34 billboard;
    billboard.setTranslation(origin.x, origin.y, origin.z);
    if (!frontEnd) {
        if (spriteMode == 1) {
            billboard *= DrawServices::yawBillboard();
        } else if (spriteMode == 2) {
            billboard *= DrawServices::fullBillboard();
        }
    }
    Matrix34 back;
    back.setTranslation(-origin.x, -origin.y, -origin.z);
    billboard *= back;
    billboard *= world;
    world = billboard;

    // Under uniform scale, the inverse cancels the rotations in world and leaves the origin,
    // billboard and scale. Transforms held in sprite come after it and so keep their rotation.
    Matrix33 unturn;
    unturn.setInverse(rotation);
    world *= unturn;
    rotation.setIdentity();

    world *= sprite;
    sprite.setIdentity();
}

void DrawState::apply() const
{
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    int32_t cull = cullMode == kCullInherit ? Tarvik::Graphics::CULL_CLOCKWISE : cullMode;
    // A mirrored matrix reverses the winding on screen, so the two culling directions trade
    // places; other modes pass through unchanged. The else keeps the second test from swapping the
    // first result back.
    if (mirrorParity && cull == Tarvik::Graphics::CULL_COUNTERCLOCKWISE) {
        cull = Tarvik::Graphics::CULL_CLOCKWISE;
    } else if (mirrorParity && cull == Tarvik::Graphics::CULL_CLOCKWISE) {
        cull = Tarvik::Graphics::CULL_COUNTERCLOCKWISE;
    }
    graphics.setCullMode(cull);
    graphics.setBlendMode(blendMode == kBlendInherit ? Tarvik::Graphics::BLEND_OPAQUE : blendMode);
    graphics.enableDepthTest(depthTest);
    graphics.enableDepthWrite(depthWrite);
    graphics.setTextureAddress(clampTexture ? Tarvik::Graphics::TEXTURE_ADDRESS_CLAMP
                                            : Tarvik::Graphics::TEXTURE_ADDRESS_WRAP);

    bool lit = surface.apply();
    for (int32_t i = 0; i < kLightCount; ++i) {
        if (lights[i]) {
            graphics.setLightIntensity(i, DrawServices::lightIntensity(i));
            lit = true;
        } else {
            // Intensities are written for unused lights too, so that those set for an earlier draw
            // do not carry over.
            graphics.setLightIntensity(i, 0.0f);
        }
    }
    if (!lit) {
        graphics.enablePixelShader(Tarvik::Graphics::LIGHTING_NONE);
    } else if (Configuration::instance().pixelShader.value() != 0) {
        graphics.enablePixelShader(Tarvik::Graphics::LIGHTING_PER_PIXEL);
    } else {
        graphics.enablePixelShader(Tarvik::Graphics::LIGHTING_PER_VERTEX);
    }
}

} // namespace Picture
