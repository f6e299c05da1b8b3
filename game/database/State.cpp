#include "database/State.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"
#include "database/StateTable.h"
#include "database/values/DataContext.h"
#include "database/values/StateFlags.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <string>

namespace {

// clang-format off
// The ID and parameter name a state together, which no other state may
// share; the battle finds a state by them, a parameter below 0 standing for
// any, so that a state's own is 0 or more; no kind is numbered below 0.
constexpr Nml::NumberDeclaration kStateNumbers[] = {
    {"ID", 0, 0, INT32_MAX, 0, "the kind of a state, which its effects name", true},
    {"timer", 0, 0, TableBounds::kTurns, 0, "the turns a state lasts"},
    {"vanish", 0, 0, TableBounds::kPercent, 0, "the chance a state leaves at a turn's end, in percent"},
    {"overWrite", 0, 0, 2, 0, "how a state added again takes: 0 kept, 1 replaced, 2 its levels added"},
    {"parameter", 0, 0, INT32_MAX, 0, "what tells states of one ID apart", true},
};
const Nml::NumberTable kStateTable("src/data/state.txt", "state", kStateNumbers);
// clang-format on

} // namespace

namespace {

void readInt(const Nml::Element& element, const char* key, int32_t& out)
{
    if (const Nml::Attribute* attribute = element.findAttribute(key)) {
        out = DataContext::intValue(*attribute, kStateTable);
    }
}

} // namespace

void Database::State::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    ID = DataContext::intValue(DataContext::requireAttribute(element, "ID"), kStateTable);
    readInt(element, "timer", timer);
    readInt(element, "vanish", vanish);
    readInt(element, "overWrite", overWrite);
    readInt(element, "parameter", parameter);
    harm = element.findAttribute("harm") != nullptr;
    critical = element.findAttribute("critical") != nullptr;
}

void Database::StateTable::load()
{
    // Every state needs a flag of its own in each StateFlags.
    loadRecords(mStates, kPath, "state", StateFlags::kCount);
    warnRepeatedKeys(mStates, kPath, "a name that the record",
                     [](const State& state) { return std::string(state.name.text()); });
    // A state is found by its ID and parameter as well as by its name.
    warnRepeatedKeys(mStates, kPath, "an ID and parameter that the record", [](const State& state) {
        return std::to_string(state.ID) + "," + std::to_string(state.parameter);
    });
}

int32_t Database::StateTable::indexOf(int32_t ID, int32_t parameter) const
{
    for (int32_t i = 0; i < count(); ++i) {
        const State* state = at(i);
        if (state->ID == ID && (parameter < 0 || state->parameter == parameter)) {
            return i;
        }
    }
    DataContext::failMissing("state of ID", std::to_string(ID).c_str(), 1669);
}

int32_t Database::StateTable::indexOfName(const char* name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (at(i)->name.equals(name)) {
            return i;
        }
    }
    DataContext::failMissing("state", name, 1646);
}

const Database::State* Database::StateTable::find(const char* name) const
{
    if (!name || !name[0]) {
        return nullptr;
    }
    return at(indexOfName(name));
}

int32_t Database::StateTable::indexOfRecord(const State* state) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (at(i) == state) {
            return i;
        }
    }
    return count();
}
