#include "picture/draw/Surface.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/draw/Percent.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Graphics/Manager.h"

namespace Picture {

namespace {

bool readPercent(const Nml::Element& element, const char* name, float& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (attribute) {
        out = attribute->floatValue(0) / 100.0f;
    }
    return attribute != nullptr;
}

bool readIntPercent(const Nml::Element& element, const char* name, float& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (attribute) {
        out = static_cast<float>(attribute->intValue(0)) / 100.0f;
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
    int32_t count = 0;
    count += readPercent(element, "colorBlend", colorBlend);
    count += readPercentVector(element, "diffuse", diffuse);
    count += readPercentVector(element, "specular", specular);
    count += readIntPercent(element, "sharpness", sharpness);
    count += readPercentVector(element, "ambient", ambient);
    count += readPercentVector(element, "emission", emission);
    count += readIntPercent(element, "transparency", transparency);
    // "deffuse", a misspelling that documents may carry, means nothing.
    return count;
}

bool Surface::apply() const
{
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.setDiffuseColor(diffuse);
    graphics.setSpecularColor(specular);
    graphics.setSpecularSharpness(sharpness);
    graphics.setAmbientColor(ambient);
    graphics.setEmissionColor(emission);
    graphics.setTransparency(transparency);
    return !GameMath::isNearOneVector(ambient) || emission.squareLength() > 0.0f;
}

} // namespace Picture
