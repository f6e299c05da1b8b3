/*
 * Checks the documents a game reads after its start, reporting the first problem as text and
 * success as an empty string. A scene document is walked element by element: file names are
 * resolved from its folder, maps must exist, and containers are loaded and searched for the models
 * placed from them. The battle check covers the encounter script, then a table of fixed pictures,
 * then the scenes each site names. It hands each of those scenes to the same scene check and adds
 * to the caller's document count as it goes.
 */
#include "LaterLoadChecks.h"

#include "battle/Battle.h"
#include "database/Database.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "field/site/FieldSite.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/files/FmfFile.h"
#include "picture/container/Container.h"
#include "picture/container/DocumentPath.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/NativePath.h"

#include <string>

namespace DataCheck {

namespace {

// Whether a file still has a ".." once one that stays inside the tree is
// taken back, as the game's scene sets take it back.
bool leavesGameFolder(const std::string& file)
{
    String normalised;
    Picture::normaliseDocumentPath(normalised, file.c_str());
    return Tarvik::FileIO::leavesGameFolder(normalised.text());
}

} // namespace

// A scene document: its pictures load, and every model it places is there.
// A scene document at the path, or the problem given when it is missing.
std::string checkSceneDocument(const std::string& path, const std::string& missing)
{
    // The caller words this message, so it can say who names the scene; the problems found further
    // down begin with the path instead.
    if (!Tarvik::FileIO::Manager::exists(path.c_str())) {
        return missing;
    }
    Nml::Document document;
    document.load(path.c_str());
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        // May be null: an element without a file passes the folder test below and is refused only
        // if it is a map or a container.
        const Nml::Attribute* file = child.findAttribute("file");
        // Files are named from the scene document's own folder.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        // Tested for each element whatever its name, and before its file is looked up. The folder
        // keeps its final slash: "a/b/x.txt" gives "a/b/". A path without a slash gives an empty
        // folder, since npos + 1 wraps to 0.
        if (file && file->value(0) && leavesGameFolder(folder + file->value(0))) {
            return path + " names " + file->value(0) + ", which leaves the game's folder";
        }
        // A map's file is looked up through FmfFile, not the file manager, and only its existence
        // is tested here.
        if (child.name() == "map") {
            if (!file || !FmfFile::exists((folder + file->value(0)).c_str())) {
                return path + ": a map without its field map";
            }
            continue;
        }
        if (!(child.name() == "container")) {
            continue;
        }
        if (!file || !Tarvik::FileIO::Manager::exists((folder + file->value(0)).c_str())) {
            return path + ": a container without its picture document";
        }
        Picture::Container container;
        container.load((folder + file->value(0)).c_str());
        // Walks the attributes instead of finding one by name, because an element may carry
        // several "model" attributes and each must name a model of this container.
        for (PoolList<Nml::Attribute>::Iterator at(child.attributes()); !at.atEnd(); at.next()) {
            if (at.current()->name() == "model" && !container.findModel(at.current()->value(0))) {
                return path + ": " + file->value(0) + " has no model \"" + at.current()->value(0) + "\"";
            }
        }
    }
    return std::string();
}

std::string checkScene(const std::string& name, const std::string& user)
{
    // The scene name is a bare one: the folder and ".txt" are added here.
    const std::string path = std::string(FieldSite::kSceneFolder) + name + ".txt";
    return checkSceneDocument(path, user + " names the scene " + name + ", but " + path + " does not exist");
}

// What a battle loads when it begins or ends, by the fixed paths and names
// it uses, and the scene of every site and of every encounter table.
std::string checkBattleDocuments(Database& database, size_t& documents)
{
    const char* const kScript = Battle::kEncounterScript;
    if (!Tarvik::FileIO::Manager::exists(kScript)) {
        return std::string("no encounter script ") + kScript + ", which decides the end of every battle";
    }
    // Comes after the existence test, so a missing script is reported as missing and not as
    // lacking its command.
    if (!Battle::canEndAFight(kScript)) {
        return std::string(kScript) + " has no \"over\" command: no fight could end";
    }
    struct Wanted {
        const char* path;
        const char* model;     // null: any first model
        const char* animation; // null: any first animation; "" none
        const char* user;
    };
    // An entry's null and "" differ: null demands at least one model or animation, "" demands
    // nothing. The escape picture, with "" and null, may lack models but must hold an animation.
    const Wanted wanted[] = {
        {"src/picture/battle/gameover.txt", nullptr, "", "the game-over ending"},
        {"src/picture/animation/common/destroy.txt", "main", "down", "the defeat animations"},
        {"src/picture/event/脱出.txt", "", nullptr, "the last escape"},
        {"src/picture/animation/SP回復.txt", "main", "", "the ＳＰ回復 cast"},
        {"src/picture/animation/針.txt", nullptr, "", "the 針 cast"},
        {"src/picture/animation/レーザー.txt", nullptr, "", "the レーザー cast"},
        {"src/picture/animation/animation/フラッシュ.txt", "", "main", "the 針 cast's flash"},
        {"src/picture/animation/bank/斬る.txt", "main", "", "the ブレード cast's cut"},
        {"src/picture/animation/bank/小爆発.txt", nullptr, "", "the 針 cast's burst"},
        {"src/picture/animation/common/炎.txt", "main", "", "a revival's flames"},
    };
    for (const Wanted& w : wanted) {
        if (!Tarvik::FileIO::Manager::exists(w.path)) {
            return std::string("no picture ") + w.path + ", which " + w.user + " loads";
        }
        Picture::Container picture;
        picture.load(w.path);
        ++documents;
        // The order of the tests matters: null is ruled out before the first character is read,
        // and "" passes before any search by name. "main" reaches findModel, and "" stops at
        // w.model[0].
        const bool model = !w.model ? picture.modelCount() > 0 : !w.model[0] || picture.findModel(w.model);
        const bool animation =
            !w.animation ? picture.animationCount() > 0 : !w.animation[0] || picture.findAnimation(w.animation).get();
        // When both are missing, the message names the model only.
        if (!model || !animation) {
            return std::string(w.path) + " has no " + (model ? "animation" : "model") + " for " + w.user;
        }
    }
    const Database::SiteTable& sites = database.sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        const Database::Site& site = *sites.at(i);
        // A site can name two scenes, its own and its encounter's; an empty name means there is
        // none to check. A scene shared by two sites is checked and counted for each.
        for (const String* scene : {&site.scene, &site.encounter.scene}) {
            if (scene->length() == 0) {
                continue;
            }
            const std::string problem = checkScene(textOf(*scene), "the site " + textOf(site.name));
            if (!problem.empty()) {
                return problem;
            }
            ++documents;
        }
    }
    return std::string();
}

} // namespace DataCheck
