#include "picture/draw/Percent.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

namespace Picture {

bool readPercentVector(const Nml::Element& element, const char* name, Tarvik::Math::Vector3& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (!attribute) {
        return false;
    }
    if (attribute->valueCount() == 3) {
        out.set(attribute->floatValue(0) / 100.0f, attribute->floatValue(1) / 100.0f,
                attribute->floatValue(2) / 100.0f);
    } else if (attribute->valueCount() == 1) {
        out = attribute->floatValue(0) / 100.0f;
    }
    return true;
}

} // namespace Picture
