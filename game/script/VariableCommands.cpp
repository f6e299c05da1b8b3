/*
 * Carries out the script commands that write integers and flags. A command reads its attributes
 * once, when it is built from its element; each execution then looks its variable up in the play
 * state and returns kNext, whether or not it found anything to change. Let, Increase and Progress
 * store through a ScriptIntegerSetting, which keeps the result in its declared range, while the
 * name commands go straight to the variable store.
 */
#include "script/VariableCommands.h"

#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"
#include "script/ScriptLog.h"

#include "database/values/TableBounds.h"
#include "database/variables/VariableStore.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

constexpr Nml::NumberDeclaration kProgressNumbers[] = {
    {"value", 0, -TableBounds::kProgress, TableBounds::kProgress, 0,
     "a step of the story's progress in hundredths, at most the whole story either way"},
};
const CommandNumbers kProgressTable("progress", kProgressNumbers);

} // namespace

ScriptIntegerSetting::ScriptIntegerSetting(const Nml::Element& element) : mWhere(ScriptLoad::describe(element)) {}

void ScriptIntegerSetting::set(int32_t& variable, const char* name, int32_t value)
{
    store(variable, name, value);
}

void ScriptIntegerSetting::add(int32_t& variable, const char* name, int32_t amount)
{
    const Nml::NumberDeclaration& declared = VariableStore::savedIntegers().at(name);
    // An integer declared with the full 32-bit range has no narrower range to be kept in, so its
    // sum is taken unsigned, where wrapping is defined: 2147483647 plus 1 gives -2147483648.
    if (declared.low == INT32_MIN && declared.high == INT32_MAX) {
        // The data's arithmetic wraps instead of overflowing.
        variable = static_cast<int32_t>(uint32_t(variable) + uint32_t(amount));
        return;
    }
    // A wrapped sum of a kept integer would land at its other end.
    store(variable, name, int64_t(variable) + amount);
}

// Takes 64 bits so that a sum past the 32-bit range reaches the range check with its true size and
// sign: 2147483647 + 1 arrives as 2147483648.
void ScriptIntegerSetting::store(int32_t& variable, const char* name, int64_t value)
{
    variable = VariableStore::kept(name, value);
    // The two differ only when the value was changed to fit. The flag belongs to this one command,
    // so a command in a loop reports once, while another command on the same integer still reports
    // its own first time.
    if (variable != value && !mLogged) {
        mLogged = true;
        const Nml::NumberDeclaration& declared = VariableStore::savedIntegers().at(name);
        const std::string range = std::to_string(declared.low) + " to " + std::to_string(declared.high);
        // The temporary strings live until the call returns, so their c_str pointers hold
        // throughout it.
        ScriptLog::line("Script : ", mWhere.c_str(), (std::string(": sets ") + name + " to ").c_str(),
                        (std::to_string(value) + ", kept at " + std::to_string(variable) + ", as it holds ").c_str(),
                        range.c_str());
    }
}

ScriptVariableCommand::ScriptVariableCommand(const Nml::Element& element) : mSetting(element)
{
    // Both attributes are fetched before either is tested, so that an element lacking both has
    // each of them looked at.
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
            mSetting.set(*variable, mName.text(), value);
        }
    }
    return kNext;
}

int32_t Script::Increase::execute(ScriptHost::PlayState& state)
{
    if (isComplete()) {
        // Evaluated before the lookup, so that nothing runs between finding the integer and
        // changing it through the pointer.
        const int32_t value = mValue.evaluate();
        if (int32_t* variable = mName.find(state.variables())) {
            mSetting.add(*variable, mName.text(), value);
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

Script::Progress::Progress(const Nml::Element& element) : mSetting(element)
{
    mProgress.assign(kVariable);
    // The name is fixed, so its use is noted even when the element has no value; the amount then
    // stays 0 and execute adds nothing.
    ScriptLoad::useName(ScriptLoad::Name::kInteger, kVariable);
    if (ScriptLoad::requiredText(element, "value")) {
        mAmount = ScriptLoad::declaredInt(element, kProgressTable.at("value"));
    }
}

int32_t Script::Progress::execute(ScriptHost::PlayState& state)
{
    if (int32_t* progress = mProgress.find(state.variables())) {
        mSetting.add(*progress, kVariable, mAmount);
    }
    return kNext;
}
