/*
 * Turns an animation element into curves and plays them onto a draw state. load changes only the
 * channels whose child element is present, so the constructor's defaults stand for the rest, and
 * loading into a used object keeps its earlier curves there. apply samples every curve at one time
 * and writes only to the state, so models that share an animation can each play it at their own
 * time.
 */
#include "picture/model/Animation.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"
#include "picture/draw/DrawState.h"

namespace Picture {

namespace {

using Tarvik::Math::Vector3;

constexpr Nml::NumberDeclaration kAnimationNumbers[] = {
    {"time", 0, 0, kLargestFrames, 0, "an animation's length in frames"},
};
const DocumentTable kAnimationTable("animation", {"*.animation"}, kAnimationNumbers);

// Percent channels are brought to document scale for the read and back, so
// whatever the child does not give keeps its default.
template <class Channel> void readPercent(Channel& curve, const Nml::Element& element, const char* name)
{
    if (const Nml::Element* child = element.findChild(name)) {
        // While the child is read, a default of 1 stands at 100; a constant 50 from the document
        // then ends as 0.5. Both scalings belong inside this branch, so that an absent channel is
        // not touched.
        curve.scale(100.0f);
        curve.read(*child);
        curve.scale(0.01f);
    }
}

void readPlain(VectorCurve& curve, const Nml::Element& element, const char* name)
{
    if (const Nml::Element* child = element.findChild(name)) {
        curve.read(*child);
    }
}

} // namespace

// Channels that multiply start at one and those that add start at zero, so a channel no document
// sets leaves the state as it was.
Animation::Animation() : length(0.0f)
{
    ambient.setConstant(Vector3(1.0f, 1.0f, 1.0f));
    emission.setConstant(Vector3(0.0f, 0.0f, 0.0f));
    specular.setConstant(Vector3(0.0f, 0.0f, 0.0f));
    diffuse.setConstant(Vector3(1.0f, 1.0f, 1.0f));
    transparency.setConstant(1.0f);
    sharpness.setConstant(0.0f);
    rotate.setConstant(Vector3(0.0f, 0.0f, 0.0f));
    scale.setConstant(Vector3(1.0f, 1.0f, 1.0f));
    position.setConstant(Vector3(0.0f, 0.0f, 0.0f));
}

void Animation::load(const Nml::Element& element)
{
    readNumber(element, "time", kAnimationTable, length);
    readPercent(ambient, element, "ambient");
    readPercent(emission, element, "emission");
    readPercent(specular, element, "specular");
    readPercent(diffuse, element, "diffuse");
    // A child "deffuse", an old misspelling that documents carry, names no
    // channel and is left alone.
    readPercent(transparency, element, "transparency");
    readPercent(sharpness, element, "sharpness");
    readPlain(rotate, element, "rotate");
    readPercent(scale, element, "scale");
    readPlain(position, element, "position");
}

void Animation::apply(DrawState& state, float time) const
{
    // The time goes to each curve as it came; length plays no part here.
    Surface surface;
    ambient.value(surface.ambient, time);
    emission.value(surface.emission, time);
    specular.value(surface.specular, time);
    diffuse.value(surface.diffuse, time);
    surface.transparency = transparency.value(time);
    surface.sharpness = sharpness.value(time);
    Transform transform;
    rotate.value(transform.rotation, time);
    scale.value(transform.scale, time);
    position.value(transform.position, time);
    state.composeSurface(surface);
    state.applyTransform(transform);
}

NamedAnimation::NamedAnimation()
{
    // Holders that copy this pointer share the object: loading into it reaches them, while
    // pointing this member at another animation leaves them on the old one.
    animation.reset(new Animation);
}

} // namespace Picture
