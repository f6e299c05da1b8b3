/*
 * Turns script elements into commands that change the party, its tools and its energy.
 * Constructors look up tool names and check addGhost's name while the script loads, so bad data is
 * reported before anything plays; execute then works from what they stored. Each execute asks
 * state.owner() for the running play state and skips its work when that is null.
 * registerPartyCommands ties the element names to the makers and has to run before a script using
 * them loads.
 */
#include "flow/commands/PartyCommands.h"

#include "database/ShellTable.h"
#include "database/ToolTable.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

#include "Tarvik/Base/Assert.h"

#include <string>

namespace {

// Fits a command's constructor to the factory's signature. The play state is dropped here because
// execute receives it again.
template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

} // namespace

Script::GetTool::GetTool(const Nml::Element& element)
{
    // One slot per "name" attribute, repeats included: an element naming the same tool twice adds
    // two gains.
    mTools.setSize(element.attributeCount("name"));
    for (int32_t i = 0; i < mTools.count(); ++i) {
        const char* name = element.findAttribute("name", i)->value(0);
        // The lookup gives no tool for an empty name, and the gain would
        // silently be lost.
        if (!name || !*name) {
            ScriptLoad::report(element, "an empty tool name in the attribute", "name");
        }
        *mTools.element(i) = ScriptLoad::findTool(element, name);
    }
}

int32_t Script::GetTool::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* play = state.owner()) {
        GainList& gains = play->gains();
        for (int32_t i = 0; i < mTools.count(); ++i) {
            gains.addItem(*mTools.element(i));
        }
        gains.setCaption(kCaption);
    }
    // Yields even without a play state, so the script advances the same way in both cases.
    return kNextAndYield;
}

Script::ExpendTool::ExpendTool(const Nml::Element& element)
{
    // Without a name mTool stays null, and execute then spends nothing.
    if (const char* name = ScriptLoad::requiredText(element, "name")) {
        mTool = ScriptLoad::findTool(element, name);
    }
}

int32_t Script::ExpendTool::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (play && mTool) {
        play->expendTool(mTool);
    }
    return kNext;
}

Script::AddGhost::AddGhost(const Nml::Element& element) : ScriptNameCommand(element)
{
    if (name()) {
        // Only whether the character exists is kept, since execute hands the party the name and
        // not the table entry.
        mKnown = Database::instance()->shells().find(name()) != nullptr;
        if (!mKnown) {
            ScriptLoad::report(element, "unknown character", name());
        }
    }
}

int32_t Script::AddGhost::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play || !name()) {
        return kNext;
    }
    // Reported when the script loaded; played, the character would be missing
    // from the party for the rest of the game.
    if (!mKnown) {
        Tarvik::dataRefused(__FILE__, __LINE__,
                                (std::string("addGhost : no character of ") + Database::ShellTable::kPath +
                                 " has the full name \"" + name() + "\"")
                                    .c_str());
    }
    play->party().addMember(name());
    return kNext;
}

int32_t Script::RemoveGhost::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (play && name()) {
        play->party().removeByName(name());
    }
    return kNext;
}

int32_t Script::Charge::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* play = state.owner()) {
        // The "energy" variable and the members' EP are separate stores, so each is filled on its
        // own; recover leaves "energy" as it is.
        play->variables().integer("energy") = play->maxEnergy();
        play->party().refillEP();
    }
    return kNext;
}

int32_t Script::Recover::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* play = state.owner()) {
        play->party().refillEP();
    }
    return kNext;
}

void FlowCommands::registerPartyCommands()
{
    // These strings are what script documents contain, so renaming one breaks the scripts that use
    // it.
    Script::registerCommand("getTool", make<Script::GetTool>);
    Script::registerCommand("expendTool", make<Script::ExpendTool>);
    Script::registerCommand("addGhost", make<Script::AddGhost>);
    Script::registerCommand("removeGhost", make<Script::RemoveGhost>);
    Script::registerCommand("charge", make<Script::Charge>);
    Script::registerCommand("recover", make<Script::Recover>);
}
