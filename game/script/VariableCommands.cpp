#include "script/VariableCommands.h"

#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

#include "database/variables/VariableStore.h"
#include "foundation/Nml/Element.h"

namespace {

// The data's arithmetic wraps instead of overflowing.
void addTo(int32_t& variable, int32_t amount)
{
    variable = static_cast<int32_t>(uint32_t(variable) + uint32_t(amount));
}

} // namespace

ScriptVariableCommand::ScriptVariableCommand(const Nml::Element& element)
{
    const char* name = ScriptLoad::requiredText(element, "name");
    const char* value = ScriptLoad::requiredText(element, "value");
    if (name) {
        mName.assign(name);
        ScriptLoad::useName(ScriptLoad::Name::kInteger, name);
    }
    if (value) {
        mValue.compile(value, '\0');
    }
    mComplete = name && value;
}

int32_t Script::Let::execute(ScriptHost::PlayState& state)
{
    if (isComplete()) {
        const int32_t value = mValue.evaluate();
        if (int32_t* variable = mName.find(state.variables())) {
            *variable = value;
        }
    }
    return kNext;
}

int32_t Script::Increase::execute(ScriptHost::PlayState& state)
{
    if (isComplete()) {
        const int32_t value = mValue.evaluate();
        if (int32_t* variable = mName.find(state.variables())) {
            addTo(*variable, value);
        }
    }
    return kNext;
}

ScriptNameCommand::ScriptNameCommand(const Nml::Element& element)
{
    if (const char* name = ScriptLoad::requiredText(element, "name")) {
        mName.assign(name);
    }
}

Script::CreateInteger::CreateInteger(const Nml::Element& element) : ScriptNameCommand(element)
{
    ScriptLoad::noteCreatedInteger(name());
}

int32_t Script::CreateInteger::execute(ScriptHost::PlayState& state)
{
    if (name()) {
        state.variables().addInteger(name(), false, false);
    }
    return kNext;
}

int32_t Script::DestroyInteger::execute(ScriptHost::PlayState& state)
{
    if (name()) {
        state.variables().removeInteger(name());
    }
    return kNext;
}

int32_t Script::FlagOn::execute(ScriptHost::PlayState& state)
{
    if (name()) {
        state.variables().flagOn(name());
    }
    return kNext;
}

int32_t Script::FlagOff::execute(ScriptHost::PlayState& state)
{
    if (name()) {
        state.variables().flagOff(name());
    }
    return kNext;
}

Script::Progress::Progress(const Nml::Element& element)
{
    mProgress.assign(kVariable);
    ScriptLoad::useName(ScriptLoad::Name::kInteger, kVariable);
    mAmount = ScriptLoad::requiredInt(element, "value");
}

int32_t Script::Progress::execute(ScriptHost::PlayState& state)
{
    if (int32_t* progress = mProgress.find(state.variables())) {
        addTo(*progress, mAmount);
    }
    return kNext;
}
