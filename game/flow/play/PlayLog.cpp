/*
 * Keeps the log as strings of its own and round-trips them through attribute names; loading runs
 * through add, so attribute order becomes line order again.
 */
#include "flow/play/PlayLog.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void PlayLog::add(const char* text)
{
    mLines.addNew()->assign(text);
}

void PlayLog::save(Nml::Element& element) const
{
    for (int32_t i = 0; i < mLines.count(); ++i) {
        element.addAttribute(line(i));
    }
}

void PlayLog::load(const Nml::Element& element)
{
    clear();
    for (int32_t i = 0; i < element.attributeCount(); ++i) {
        add(element.attribute(i)->nameText());
    }
}
