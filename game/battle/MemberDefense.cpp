/*
 * Reports a member's resistances as one message per nonzero defence value, elements first and then
 * factors; a zero value is passed over in silence.
 */
#include "member/Member.h"

#include "database/values/TermTable.h"
#include "flow/play/PlayState.h"

#include <string>

namespace {

template <class Values, class Name> void describe(PlayState& state, const Values& values, Name name)
{
    for (int32_t i = 0; i < Values::kCount; ++i) {
        if (values[i] != 0) {
            // The sign alone picks the wording, so 30 and 5 read the same.
            const std::string line = std::string(name(i)) + (values[i] > 0 ? "に強い" : "に弱い");
            state.showMessage(line.c_str());
        }
    }
}

} // namespace

void Member::describeDefense(PlayState& state) const
{
    const TermTable& terms = *TermTable::instance();
    const Database::Defense& own = defense();
    describe(state, own.elements, [&](int32_t i) { return terms.elementName(i); });
    describe(state, own.factors, [&](int32_t i) { return terms.factorName(i); });
}
