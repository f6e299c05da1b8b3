#include "FightStart.h"
#include "LaterLoadChecks.h"

#include "battle/Battle.h"
#include "database/Database.h"
#include "database/Tool.h"
#include "database/ToolTable.h"
#include "database/UnreadNames.h"
#include "field/site/FieldSite.h"
#include "flow/GameRoot.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Document.h"
#include "interface/music/BGMTrack.h"
#include "menu/Intermission.h"
#include "picture/container/Container.h"
#include "picture/container/DocumentPath.h"
#include "script/CommandNumbers.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include "Tarvik/FileIO/Manager.h"

#include <string>
#include <vector>

namespace DataCheck {

namespace {

// The commands' numbers are declared for the folders of scripts: a script
// the game loads from elsewhere would hold numbers that data-check reads
// but the extremes test never finds.
static_assert(CommandNumbers::holdsScripts(PlayState::kStartScriptPath));
static_assert(CommandNumbers::holdsScripts(FieldSite::kCommonScriptPath));
static_assert(CommandNumbers::holdsScripts(FieldSite::kMapFolder));
static_assert(CommandNumbers::holdsScripts(Battle::kEncounterScript));
static_assert(CommandNumbers::holdsScripts(Intermission::Tool::kScriptFolder));

// The first report of loading the element as a script block, or empty.
std::string loadBlock(const Nml::Element& element, const std::string& path, ScriptHost::PlayState& host)
{
    ScriptLoad::Collector collector;
    UnreadNames unread;
    {
        ScriptLoad::DocumentScope scope(path.c_str());
        Script script;
        script.load(element, host);
    }
    if (!collector.lines().empty()) {
        return collector.lines().front();
    }
    // A statement written where a command is wanted, or a command's part it
    // does not read, is played without.
    std::string where = element.nameText();
    for (const Nml::Element* up = element.parent(); up; up = up->parent()) {
        where = std::string(up->nameText()) + "/" + where;
    }
    std::string problem;
    std::string name;
    if (unread.firstUnread(element, where, problem, name)) {
        return path + " " + problem + " \"" + name + "\"";
    }
    return std::string();
}

std::string loadScriptFile(const std::string& path, ScriptHost::PlayState& host, size_t& scripts)
{
    if (!Tarvik::FileIO::Manager::exists(path.c_str())) {
        return path + " does not exist";
    }
    Nml::Document document;
    document.load(path.c_str());
    ++scripts;
    return loadBlock(document.root(), path, host);
}

} // namespace

// Every script the game loads, made with every layer's commands for a new
// game's play state, as the game makes them when it first runs them: a
// command it cannot read or a variable no declaration gives ends the check.
std::string checkScripts(Database& database, const std::vector<std::string>& maps, const ScriptLoad::UseRecorder& uses,
                         size_t& scripts)
{
    GameRoot::registerLayers();
    // A new game without its field: the scripts need its declarations only.
    PlayModes::setFieldSiteMaker(nullptr);
    PlayState state;
    ScriptHost::PlayState& host = state.scriptHost();
    for (const char* path : {PlayState::kStartScriptPath, FieldSite::kCommonScriptPath, Battle::kEncounterScript}) {
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return problem;
        }
    }
    const std::string over = firstOverAtTheStart(Battle::kEncounterScript, host);
    if (!over.empty()) {
        return over;
    }
    for (const std::string& file : maps) {
        const std::string path = std::string(FieldSite::kMapFolder) + file + ".txt";
        Nml::Document document;
        document.load(path.c_str());
        for (const char* block : {"start", "script"}) {
            if (const Nml::Element* element = document.findChild(block)) {
                ++scripts;
                const std::string problem = loadBlock(*element, path, host);
                if (!problem.empty()) {
                    return problem;
                }
            }
        }
    }
    const Database::ToolTable& tools = database.tools();
    for (int32_t i = 0; i < tools.count(); ++i) {
        const Database::Tool& tool = *tools.at(i);
        if (tool.script.length() == 0) {
            continue;
        }
        const std::string path = std::string(Intermission::Tool::kScriptFolder) + tool.script.text() + ".txt";
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return "the tool " + textOf(tool.fullName) + ": " + problem;
        }
    }
    // A file run from a script may run others in turn.
    for (size_t i = 0; i < uses.runFiles().size(); ++i) {
        const std::string path = uses.runFiles()[i];
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return "the run of " + problem;
        }
    }
    return std::string();
}

// What the scripts name that the game reads only when the command runs:
// the pictures of their scenes and the tracks they play.
std::string checkScriptNames(const ScriptLoad::UseRecorder& uses, size_t& documents)
{
    for (const ScriptLoad::UseRecorder::Named& picture : uses.pictures()) {
        if (!Tarvik::FileIO::Manager::exists(picture.name.c_str())) {
            return picture.where + " names the picture " + picture.name + ", which does not exist";
        }
        Picture::Container container;
        container.load(picture.name.c_str());
        ++documents;
    }
    Array2D<BGMTrack> list;
    BGMTrack::loadList(list, BGMTrack::kListPath);
    for (const ScriptLoad::UseRecorder::Named& track : uses.tracks()) {
        if (!hasTrack(list, track.name)) {
            return track.where + " plays the track \"" + track.name + "\", which " + BGMTrack::kListPath + " lacks";
        }
    }
    return std::string();
}

} // namespace DataCheck
