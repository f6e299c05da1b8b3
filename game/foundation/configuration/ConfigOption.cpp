/*
 * Moves options between the attributes of a configuration element and range-checked whole numbers.
 * set() ties an option to its declaration, which then gives read() the name and the range;
 * readConfigNumber() does the checking and touches its output only on success, so a refused value
 * leaves the option as it was.
 */
#include "foundation/configuration/ConfigOption.h"

#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"

#include "Tarvik/Base/DebugStream.h"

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

bool readConfigNumber(const Nml::Element& element, const char* name, const Nml::NumberDeclaration& number,
                      int32_t& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    const char* text = attribute ? attribute->value(0) : nullptr;
    if (!text) {
        return false;
    }
    int32_t value = 0;
    const NumberProblem problem =
        holdsDigit(text) ? readNumberWithin(number.low, number.high, &value, nullptr, text) : NumberProblem::NotANumber;
    if (problem != NumberProblem::None) {
        // The player's own file: the default stays, and the log says why.
        // A fuzz run reads without a log.
        if (gDebugStream.isCreated()) {
            gDebugStream << "Configuration : " << describeNumberProblem(problem, name, number.low, number.high) << " \""
                     << text << "\", the default kept ( config.ini )" << Tarvik::endl;
        }
        return false;
    }
    out = value;
    return true;
}

void ConfigOption::set(const Nml::NumberDeclaration& number, int32_t value)
{
    // Only the address is kept, so the declaration must outlive the option.
    mNumber = &number;
    mName = number.key;
    // A highest value of 3 gives 4 choices, 0 to 3; this counts on the declared low being 0.
    mChoices = number.high + 1;
    mValue = value;
}

void ConfigOption::setValue(int32_t value)
{
    // With 4 choices, 4 becomes 0 and -1 becomes 3; values further out land on the same ends, not
    // on a remainder.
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
    if (mNumber && readConfigNumber(element, mName.text(), *mNumber, value)) {
        mValue = value;
    }
}

void ConfigOption::write(Nml::Element& element) const
{
    element.addAttribute(mName.text(), mValue);
}
