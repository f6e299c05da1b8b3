#include "picture/draw/Material.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

namespace Picture {

namespace {

const Nml::Attribute* find(const Nml::Element& element, const char* name)
{
    return element.findAttribute(name);
}

} // namespace

int32_t Material::load(const Nml::Element& element)
{
    surface.load(element);
    if (const Nml::Attribute* a = find(element, "blendMode")) {
        setBlendMode(a->intValue(0));
    }
    // After the blend mode, so that explicit depth keys win over the depth
    // flags it implies.
    if (const Nml::Attribute* a = find(element, "depthTest")) {
        depthTest = a->intValue(0) != 0;
    }
    if (const Nml::Attribute* a = find(element, "depthWrite")) {
        depthWrite = a->intValue(0) != 0;
    }
    // Values a short list leaves out read as 0.
    if (const Nml::Attribute* a = find(element, "cull")) {
        cullMode = (a->intValue(0) != 0 ? 1 : 0) + (a->intValue(1) != 0 ? 2 : 0);
    }
    if (const Nml::Attribute* a = find(element, "light")) {
        for (int32_t i = 0; i < kLightCount; ++i) {
            lights[i] = a->intValue(i) != 0;
        }
    }
    if (find(element, "background")) {
        background = true;
    }
    if (find(element, "frontEnd")) {
        frontEnd = true;
    }
    if (const Nml::Attribute* a = find(element, "sprite")) {
        spriteMode = a->intValue(0);
    }
    if (const Nml::Attribute* a = find(element, "reverse")) {
        reverseX = a->intValue(0) != 0;
        reverseY = a->intValue(1) != 0;
        reverseZ = a->intValue(2) != 0;
    }
    if (find(element, "negative")) {
        negative = true;
    }
    // Always, and after "sprite", so that a sprite material's transform goes
    // into its sprite matrix.
    Transform transform;
    transform.load(element);
    setTransform(transform);
    return element.attributeCount();
}

} // namespace Picture
