/*
 * Holds the surface colours of a draw, reads them from a material element as percentages and
 * passes them to the graphics manager. Loading overwrites just the fields whose keys are present
 * and accepted, so whatever the surface held before acts as the default. The result of apply feeds
 * the choice of lighting in DrawState::apply.
 */
#include "picture/draw/Surface.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"
#include "picture/draw/Percent.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Graphics/Manager.h"

namespace Picture {

namespace {

// Used with both signs in the table, so negative percentages are within the declared ranges.
constexpr int32_t kPercent = kLargestPercent;

// clang-format off
constexpr Nml::NumberDeclaration kSurfaceNumbers[] = {
    {"colorBlend", 0, -kPercent, kPercent, 100, "how much of the vertex colour shows, in percent"},
    {"sharpness", 0, -kPercent, kPercent, 0, "the specular highlight's sharpness, in percent"},
    {"transparency", 0, -kPercent, kPercent, 100, "how opaque the surface is, in percent"},
    {"diffuse", 0, -kPercent, kPercent, 100, "a colour's red, in percent"},
    {"diffuse", 1, -kPercent, kPercent, 100, "a colour's green, in percent"},
    {"diffuse", 2, -kPercent, kPercent, 100, "a colour's blue, in percent"},
    {"specular", 0, -kPercent, kPercent, 0, "a colour's red, in percent"},
    {"specular", 1, -kPercent, kPercent, 0, "a colour's green, in percent"},
    {"specular", 2, -kPercent, kPercent, 0, "a colour's blue, in percent"},
    {"ambient", 0, -kPercent, kPercent, 100, "a colour's red, in percent"},
    {"ambient", 1, -kPercent, kPercent, 100, "a colour's green, in percent"},
    {"ambient", 2, -kPercent, kPercent, 100, "a colour's blue, in percent"},
    {"emission", 0, -kPercent, kPercent, 0, "a colour's red, in percent"},
    {"emission", 1, -kPercent, kPercent, 0, "a colour's green, in percent"},
    {"emission", 2, -kPercent, kPercent, 0, "a colour's blue, in percent"},
};
const DocumentTable kSurfaceTable("materials", {"*.materials"}, kSurfaceNumbers);
// clang-format on

bool readPercent(const Nml::Element& element, const char* name, float& out)
{
    // out changes when a number was read, 50 becoming 0.5. The return value reports presence
    // alone, so a refused number still counts as a key that was there.
    const Nml::Attribute* attribute = element.findAttribute(name);
    float percent = 0.0f;
    if (attribute && readNumber(*attribute, 0, kSurfaceTable, percent)) {
        out = percent / 100.0f;
    }
    return attribute != nullptr;
}

// The int result: "1/3" is 0 percent, as ever.
bool readIntPercent(const Nml::Element& element, const char* name, float& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    int32_t percent = 0;
    if (attribute && readNumber(*attribute, 0, kSurfaceTable, percent)) {
        out = static_cast<float>(percent) / 100.0f;
    }
    return attribute != nullptr;
}

} // namespace

Surface::Surface()
{
    reset();
}

void Surface::reset()
{
    // Neutral on either side of DrawState::composeSurface: with a blend of 1, the ones multiply
    // and the zeros add without effect, so composing a reset surface onto another, or another onto
    // it, leaves the other's colours unchanged.
    colorBlend = 1.0f;
    diffuse.set(1.0f, 1.0f, 1.0f);
    ambient.set(1.0f, 1.0f, 1.0f);
    emission.set(0.0f, 0.0f, 0.0f);
    specular.set(0.0f, 0.0f, 0.0f);
    transparency = 1.0f;
    sharpness = 0.0f;
}

int32_t Surface::load(const Nml::Element& element)
{
    // Each reader returns a bool that adds 0 or 1, so the total runs from 0 to 7.
    int32_t count = 0;
    count += readPercent(element, "colorBlend", colorBlend);
    count += readPercentVector(element, "diffuse", kSurfaceTable, diffuse);
    count += readPercentVector(element, "specular", kSurfaceTable, specular);
    count += readIntPercent(element, "sharpness", sharpness);
    count += readPercentVector(element, "ambient", kSurfaceTable, ambient);
    count += readPercentVector(element, "emission", kSurfaceTable, emission);
    count += readIntPercent(element, "transparency", transparency);
    // "deffuse", a misspelling that documents may carry, means nothing.
    return count;
}

bool Surface::apply() const
{
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    // Every value is sent on each call, defaults included, so none is left over from the surface
    // drawn before.
    graphics.setDiffuseColor(diffuse);
    graphics.setSpecularColor(specular);
    graphics.setSpecularSharpness(sharpness);
    graphics.setAmbientColor(ambient);
    graphics.setEmissionColor(emission);
    graphics.setTransparency(transparency);
    // White ambient, within the tolerance of isNearOneVector, and zero emission need no lighting.
    // An ambient of 0.5 or any non-zero emission does, even with all four lights off. Diffuse and
    // specular have no say here.
    return !GameMath::isNearOneVector(ambient) || emission.squareLength() > 0.0f;
}

} // namespace Picture
