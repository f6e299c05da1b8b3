#include "foundation/configuration/ConfigOption.h"

#include "foundation/Nml/Element.h"
#include "foundation/text/Number.h"

namespace {

bool holdsDigit(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            return true;
        }
    }
    return false;
}

} // namespace

bool readConfigNumber(const Nml::Element& element, const char* name, int32_t& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (!attribute) {
        return false;
    }
    const char* text = attribute->value(0);
    if (!text || !holdsDigit(text)) {
        return false;
    }
    out = parseInt(text);
    return true;
}

void ConfigOption::set(const char* name, int32_t choices, int32_t value)
{
    mName = name;
    mChoices = choices;
    mValue = value;
}

void ConfigOption::setValue(int32_t value)
{
    if (value >= mChoices) {
        value = 0;
    } else if (value < 0) {
        value = mChoices - 1;
    }
    mValue = value;
}

void ConfigOption::read(const Nml::Element& element)
{
    int32_t value = 0;
    if (readConfigNumber(element, mName.text(), value) && value >= 0 && value < mChoices) {
        mValue = value;
    }
}

void ConfigOption::write(Nml::Element& element) const
{
    element.addAttribute(mName.text(), mValue);
}
