#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "script/Script.h"
#include "script/VariableCommands.h"

// The script commands that change the party and what it carries: items
// handed out and spent, characters joining and leaving, energy and EP filled
// up. Tool names are looked up when the script loads; a name the tool table
// lacks stops the program with the table's assertion. Without the game's
// play state behind the scripts (their own tests) they do nothing.

// Every "name" attribute's tool goes into the pending gains, captioned
// "アイテムゲット"; the next frame shows them as one window and only then
// puts them into the bag. Yields, so that the script waits for the window.
class Script::GetTool : public Script::Command {
public:
    static constexpr const char* kCaption = "アイテムゲット";

    explicit GetTool(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    Array2D<const Database::Tool*> mTools;
};

// One of the tool less: from the bag, else off the first member wearing it.
class Script::ExpendTool : public Script::Command {
public:
    explicit ExpendTool(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::Tool* mTool = nullptr;
};

// The character of that full name joins the roster when new and takes the
// first free member slot; with all five filled it only joins the roster. A
// name that no character bears is reported when the script loads, and the
// command then does nothing.
class Script::AddGhost : public ScriptNameCommand {
public:
    explicit AddGhost(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    bool mKnown = false;
};

// The first member of that short name leaves the member slots (the later
// ones move down); the character stays in the roster.
class Script::RemoveGhost : public ScriptNameCommand {
public:
    explicit RemoveGhost(const Nml::Element& element) : ScriptNameCommand(element) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// "energy" to its maximum, then every member's EP full.
class Script::Charge : public Script::Command {
public:
    explicit Charge(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Every member's EP full.
class Script::Recover : public Script::Command {
public:
    explicit Recover(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

namespace FlowCommands {

// getTool, expendTool, addGhost, removeGhost, charge and recover.
void registerPartyCommands();

} // namespace FlowCommands
