#include "picture/draw/Material.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"

namespace Picture {

namespace {

// clang-format off
constexpr Nml::NumberDeclaration kMaterialNumbers[] = {
    {"blendMode", 0, -1, 5, 0, "a blend mode: -1 the outer one's, 0 opaque, 1 to 5 the blends"},
    {"depthTest", 0, kSwitchLow, kSwitchHigh, 1, "a switch for the depth test"},
    {"depthWrite", 0, kSwitchLow, kSwitchHigh, 1, "a switch for depth writes"},
    {"cull", 0, kSwitchLow, kSwitchHigh, 0, "a switch for culling the front"},
    {"cull", 1, kSwitchLow, kSwitchHigh, 0, "a switch for culling the back"},
    {"light", 0, kSwitchLow, kSwitchHigh, 0, "a switch for light 1"},
    {"light", 1, kSwitchLow, kSwitchHigh, 0, "a switch for light 2"},
    {"light", 2, kSwitchLow, kSwitchHigh, 0, "a switch for light 3"},
    {"light", 3, kSwitchLow, kSwitchHigh, 0, "a switch for light 4"},
    {"sprite", 0, INT32_MIN, INT32_MAX, 0, "a sprite mode; any but 0 faces the camera, and is only compared"},
    {"reverse", 0, kSwitchLow, kSwitchHigh, 0, "a switch for mirroring along x"},
    {"reverse", 1, kSwitchLow, kSwitchHigh, 0, "a switch for mirroring along y"},
    {"reverse", 2, kSwitchLow, kSwitchHigh, 0, "a switch for mirroring along z"},
};
const DocumentTable kMaterialTable("materials", {"*.materials"}, kMaterialNumbers);
// clang-format on

// Value index as a switch; a value a short list leaves out, or one
// refused, is off.
bool isOn(const Nml::Attribute& attribute, int32_t index)
{
    bool on = false;
    return readSwitch(attribute, index, kMaterialTable, on) && on;
}

const Nml::Attribute* find(const Nml::Element& element, const char* name)
{
    return element.findAttribute(name);
}

} // namespace

int32_t Material::load(const Nml::Element& element)
{
    surface.load(element);
    int32_t blend = 0;
    if (readNumber(element, "blendMode", kMaterialTable, blend)) {
        setBlendMode(blend);
    }
    // After the blend mode, so that explicit depth keys win over the depth
    // flags it implies.
    if (const Nml::Attribute* a = find(element, "depthTest")) {
        readSwitch(*a, 0, kMaterialTable, depthTest);
    }
    if (const Nml::Attribute* a = find(element, "depthWrite")) {
        readSwitch(*a, 0, kMaterialTable, depthWrite);
    }
    // Values a short list leaves out read as 0.
    if (const Nml::Attribute* a = find(element, "cull")) {
        cullMode = (isOn(*a, 0) ? 1 : 0) + (isOn(*a, 1) ? 2 : 0);
    }
    if (const Nml::Attribute* a = find(element, "light")) {
        for (int32_t i = 0; i < kLightCount; ++i) {
            lights[i] = isOn(*a, i);
        }
    }
    if (find(element, "background")) {
        background = true;
    }
    if (find(element, "frontEnd")) {
        frontEnd = true;
    }
    readNumber(element, "sprite", kMaterialTable, spriteMode);
    if (const Nml::Attribute* a = find(element, "reverse")) {
        reverseX = isOn(*a, 0);
        reverseY = isOn(*a, 1);
        reverseZ = isOn(*a, 2);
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
