#pragma once

#include "script/Expression.h"
#include "script/Script.h"

#include "foundation/text/String.h"

#include <string>

// The commands that change the play state's integer variables and flags.
// Integers must have been declared by "head.txt" or created by createInteger
// before a script sets them: a name the game does not declare is reported
// when the script loads, and the command then does nothing while no integer
// bears it. A command whose element lacks a required attribute is reported
// when it loads and does nothing.

// How a command stores into an integer. A script's arithmetic wraps round
// as the data's does; an integer the game computes with (the money, the
// progress, the energy, a site's level) is then kept within its declared
// range, so that a save holds nothing its reader refuses, and the first time
// a command goes past it one line names the document and the command.
class ScriptIntegerSetting {
public:
    explicit ScriptIntegerSetting(const Nml::Element& element);
    void set(int32_t& variable, const char* name, int32_t value);
    void add(int32_t& variable, const char* name, int32_t amount);

private:
    void store(int32_t& variable, const char* name, int64_t value);

    std::string mWhere;
    bool mLogged = false;
};

// A named variable and an expression: the base of let and increase.
class ScriptVariableCommand : public Script::Command {
protected:
    explicit ScriptVariableCommand(const Nml::Element& element);

    bool isComplete() const { return mComplete; }

    VariableStore::IntegerName mName;
    Expression mValue;
    ScriptIntegerSetting mSetting;

private:
    bool mComplete = false;
};

// Sets the integer to the value.
class Script::Let : public ScriptVariableCommand {
public:
    explicit Let(const Nml::Element& element) : ScriptVariableCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Adds the value (evaluated now; it may be negative) to the integer.
class Script::Increase : public ScriptVariableCommand {
public:
    explicit Increase(const Nml::Element& element) : ScriptVariableCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// A command on one name: the base of the four below.
class ScriptNameCommand : public Script::Command {
protected:
    explicit ScriptNameCommand(const Nml::Element& element);

    // Null when the element had no name.
    const char* name() const { return mName.text(); }

private:
    String mName;
};

// Appends an integer of the name with the value 0, neither inheritable nor
// protected, whether or not one exists already (lookups find the first).
class Script::CreateInteger : public ScriptNameCommand {
public:
    explicit CreateInteger(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Removes the first integer of the name, if any.
class Script::DestroyInteger : public ScriptNameCommand {
public:
    explicit DestroyInteger(const Nml::Element& element) : ScriptNameCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

class Script::FlagOn : public ScriptNameCommand {
public:
    explicit FlagOn(const Nml::Element& element) : ScriptNameCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

class Script::FlagOff : public ScriptNameCommand {
public:
    explicit FlagOff(const Nml::Element& element) : ScriptNameCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Adds its number to the game's progress counter, the integer "progress".
class Script::Progress : public Script::Command {
public:
    static constexpr const char* kVariable = "progress";

    explicit Progress(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    VariableStore::IntegerName mProgress;
    int32_t mAmount = 0;
    ScriptIntegerSetting mSetting;
};
