#include "script/Script.h"

#include "script/BlockCommands.h"
#include "script/ScriptLoad.h"
#include "script/TimingCommands.h"
#include "script/VariableCommands.h"

#include "foundation/Nml/Element.h"
#include "foundation/text/ConstString.h"

#include "Tarvik/Base/Assert.h"

namespace {

using Create = Script::CommandMaker;

template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

template <class T>
Script::Command* makeWithState(const Nml::Element& element, ScriptHost::PlayState& state)
{
    return new T(element, state);
}

struct Keyword {
    ConstString name;
    // Null for a command made by a higher layer, until that layer registers
    // it.
    Create create;
};

// In the order the names are matched. The commands made here are the
// script's own: blocks, variables and timing (script/BlockCommands,
// VariableCommands, TimingCommands). A null maker is registered by the layer
// whose state the command changes: talk, party and stage by
// flow/commands/TalkCommands, PartyCommands and StageCommands; the camp, shop
// and save dialogs by menu/MenuCommands; symbols, doors and the field's
// camera by field/site/FieldCommands; the fight and its units by
// battle/BattleCommands.
Keyword kKeywords[] = {
    {"end", make<Script::End>},
    {"break", make<Script::Break>},
    {"if", makeWithState<Script::If>},
    {"run", make<Script::Run>},
    {"let", make<Script::Let>},
    {"increase", make<Script::Increase>},
    {"createInteger", make<Script::CreateInteger>},
    {"destroyInteger", make<Script::DestroyInteger>},
    {"flagOn", make<Script::FlagOn>},
    {"flagOff", make<Script::FlagOff>},
    {"reset", make<Script::Reset>},
    {"talk", nullptr},
    {"closeTalk", nullptr},
    {"confirm", nullptr},
    {"dialog", nullptr},
    {"changeBGM", nullptr},
    {"sleep", make<Script::Sleep>},
    {"getTool", nullptr},
    {"expendTool", nullptr},
    {"log", nullptr},
    {"message", nullptr},
    {"fadeIn", nullptr},
    {"fadeOut", nullptr},
    {"intermission", nullptr},
    {"sceneAddContainer", nullptr},
    {"sceneAddModel", nullptr},
    {"sceneDestroyModel", nullptr},
    {"progress", make<Script::Progress>},
    {"createSymbol", nullptr},
    {"destroySymbol", nullptr},
    {"move", nullptr},
    {"createContainer", nullptr},
    {"createDoor", nullptr},
    {"openSymbol", nullptr},
    {"addGhost", nullptr},
    {"removeGhost", nullptr},
    {"removeGhostMenu", nullptr},
    {"battle", nullptr},
    {"createEnemy", nullptr},
    {"createRace", nullptr},
    {"over", nullptr},
    {"metamorphose", nullptr},
    {"careUnit", nullptr},
    {"turnEnd", nullptr},
    {"changeMap", nullptr},
    {"charge", nullptr},
    {"recover", nullptr},
    {"shop", nullptr},
    {"changeScene", nullptr},
    {"openScene", nullptr},
    {"fixSceneLevel", nullptr},
    {"targetSymbol", nullptr},
    {"setAngle", nullptr},
    {"setVerticalAngle", nullptr},
    {"fixAngle", nullptr},
    {"changeSymbol", nullptr},
    {"aimSymbol", nullptr},
    {"rotateSymbol", nullptr},
    {"lastEscape", nullptr},
    {"saveDialog", nullptr},
    {"setState", nullptr},
};

constexpr int32_t kKeywordCount = int32_t(sizeof(kKeywords) / sizeof(kKeywords[0]));
static_assert(kKeywordCount == 61, "the script language has 61 keywords");

// A command no layer has registered is reported the first time a script
// names it.
bool gReported[kKeywordCount] = {};

} // namespace

void Script::registerCommand(const char* keyword, CommandMaker maker)
{
    for (Keyword& entry : kKeywords) {
        if (entry.name.equals(keyword)) {
            entry.create = maker;
            return;
        }
    }
    ASSERT(false && "Script::registerCommand : no such keyword");
}

std::vector<std::string> Script::registeredKeywords()
{
    std::vector<std::string> keywords;
    for (const Keyword& entry : kKeywords) {
        if (entry.create) {
            keywords.push_back(entry.name.text());
        }
    }
    return keywords;
}

Script::Command* Script::createCommand(const Nml::Element& element, ScriptHost::PlayState& state)
{
    for (int32_t i = 0; i < kKeywordCount; ++i) {
        if (!kKeywords[i].name.equals(element.nameText())) {
            continue;
        }
        if (kKeywords[i].create) {
            ScriptLoad::noteCommand(element.nameText());
            return kKeywords[i].create(element, state);
        }
        if (!gReported[i]) {
            gReported[i] = true;
            ScriptLoad::report(element, "command not registered in this program", element.nameText());
        }
        return nullptr;
    }
    ScriptLoad::report(element, "unknown command", element.nameText());
    return nullptr;
}
