/*
 * Reads the states an action adds, and lets several lists of them be used as one. A list holds its
 * own entries by value and merged lists as pointers, so count and at recurse through the merged
 * lists on each call. Merges must therefore not form a ring, or the recursion would not end.
 */
#include "database/StateAddition.h"

#include "database/StateTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
// Past 100 an addition is sure and passes the target's resistance too. A
// level below 0 takes levels away.
constexpr Nml::NumberDeclaration kAdditionNumbers[] = {
    {"accuracy", 0, 0, TableBounds::kPower, 0, "the chance a state is added, in percent"},
    {"level", 0, -TableBounds::kLevel, TableBounds::kLevel, 1, "the levels of a state an addition adds"},
};
// Every attack block's additions and recoils.
const Nml::NumberTable kAdditionTables[] = {
    {"src/data/ability.txt", "ability.attack.addition", kAdditionNumbers},
    {"src/data/ability.txt", "ability.attack.recoil", kAdditionNumbers},
    {"src/data/tool.txt", "tool.attack.addition", kAdditionNumbers},
    {"src/data/tool.txt", "tool.attack.recoil", kAdditionNumbers},
};
// clang-format on

// The tables share their declarations: any of them reads an addition.
const Nml::NumberTable& kAdditionTable = kAdditionTables[0];

} // namespace

void Database::StateAddition::read(const Nml::Element& element)
{
    const Nml::Attribute* name = element.findAttribute("name");
    // A missing or empty name gives a null state, while a name that no state has stops the
    // program. The states must be loaded before any addition is read.
    state = Database::instance()->states().find(name ? name->value(0) : nullptr);
    accuracy = DataContext::intValue(DataContext::requireAttribute(element, "accuracy"), kAdditionTable);
    level = DataContext::intValue(element, "level", kAdditionTable);
}

void Database::StateAdditionList::read(const Nml::Element& element, const char* childName)
{
    const int32_t n = element.childCount(childName);
    mOwn.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        mOwn.element(k)->read(*element.findChild(childName, k));
    }
}

int32_t Database::StateAdditionList::count() const
{
    int32_t total = mOwn.count();
    for (const StateAdditionList* merged : mMerged) {
        total += merged->count();
    }
    return total;
}

const Database::StateAddition* Database::StateAdditionList::at(int32_t i) const
{
    if (i < mOwn.count()) {
        return mOwn.element(i);
    }
    // From here i counts past the own entries. With 2 own entries and merged lists of 3 and 4,
    // index 6 becomes 4, passes the first list and becomes 1, which is the second entry of the
    // second list.
    i -= mOwn.count();
    for (const StateAdditionList* merged : mMerged) {
        const int32_t n = merged->count();
        if (i < n) {
            return merged->at(i);
        }
        i -= n;
    }
    return nullptr;
}

void Database::StateAdditionList::merge(const StateAdditionList& q)
{
    // Emptiness is judged at this moment: a list that gains entries after being skipped does not
    // show up here, so q must be read before it is merged.
    if (&q != this && q.count() > 0) {
        mMerged.push_back(&q);
    }
}

void Database::StateAdditionList::clear()
{
    mOwn.clear();
    mMerged.clear();
}
