#include "LaterLoadChecks.h"

#include "database/Database.h"
#include "database/Container.h"
#include "database/EncounterTable.h"
#include "database/Link.h"
#include "database/LinkTable.h"
#include "database/MapPictures.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/Symbol.h"
#include "database/SymbolTable.h"
#include "database/UnreadNames.h"
#include "database/values/DataContext.h"
#include "field/site/FieldSite.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/files/FmfFile.h"
#include "foundation/text/Number.h"
#include "picture/container/DocumentPath.h"
#include "script/CommandNumbers.h"
#include "script/ScriptLoad.h"
#include "terrain/MapTerrain.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DataCheck {

namespace {

// The cell numbers a map must carry: where the party arrives (sites, links
// and map changes), where its chests stand, and every position its scripts
// create a symbol, chest or door at.
struct Wanted {
    std::string who;
    int32_t number;
    // Where the party is placed, not where something is made.
    bool arrival = false;
};

// A symbol, chest or door a map makes: who makes it, its name and the cell,
// and whether it stands there from the map's start on (made by the start
// and never walked nor taken away by the map's scripts, or a chest of the
// container list).
struct Made {
    std::string who;
    std::string name;
    int32_t number;
    bool fixed;
    // The symbol type it is made of.
    std::string type;
};

constexpr int32_t kUnread = -1;

// The cell a command of a script names, read by the command's own
// declaration: a number the reader cannot hold, or one past its range, is
// reported where the scripts are checked and wants no cell here; kUnread
// too for a command that names none.
int32_t positionOf(const Nml::Element& command)
{
    const Nml::NumberDeclaration* number = CommandNumbers::find(command.nameText(), "position");
    if (!number || !command.findAttribute("position")) {
        return kUnread;
    }
    const std::optional<int32_t> position = ScriptLoad::declaredWithin(command, *number);
    return position ? *position : kUnread;
}

// The names a "move" of the block walks or a "destroySymbol" takes away.
void collectMoved(const Nml::Element& element, std::set<std::string>& moved)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const bool moves = child.name() == "move" || child.name() == "destroySymbol";
        const Nml::Attribute* name = moves ? child.findAttribute("name") : nullptr;
        if (name && name->value(0)) {
            moved.insert(name->value(0));
        }
        collectMoved(child, moved);
    }
}

// moved is null outside the start, whose symbols alone stand from it on.
void collectMade(const Nml::Element& element, const std::string& path, const std::set<std::string>* moved,
                 std::vector<Made>& made)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const int32_t position = positionOf(child);
        if (position != kUnread && (child.name() == "createSymbol" || child.name() == "createDoor" ||
                                    child.name() == "createContainer")) {
            const Nml::Attribute* named = child.findAttribute("name");
            // A door is named after its cell, a chest as the container list
            // names its own.
            std::string name = named && named->value(0) ? named->value(0) : "";
            const Nml::Attribute* typed = child.findAttribute("type");
            std::string type = typed && typed->value(0) ? typed->value(0) : name;
            if (child.name() == "createDoor") {
                name = "door" + std::to_string(position);
                type = child.findAttribute("big") ? FieldSite::kBigDoorType : FieldSite::kDoorType;
            } else if (child.name() == "createContainer") {
                type = FieldSite::kContainerType;
                Database::Container chest;
                DataContext::set(path.c_str(), -1);
                chest.read(child);
                DataContext::clear();
                name = textOf(chest.name);
            }
            ScriptLoad::DocumentScope scope(path.c_str());
            made.push_back({ScriptLoad::describe(child), name, position, moved && !moved->count(name), type});
        }
        collectMade(child, path, moved, made);
    }
}

// A solid symbol made on the cell where the party arrives, or where another
// solid one stands from the map's start, would be drawn in that body: the
// field puts it on the nearest free cell, which is not where the map meant
// it. Doors, chests and symbols that let others through stay where made.
std::string firstMadeOnAHeldCell(const std::vector<Made>& made, const std::vector<Wanted>& wanted,
                                 Database::SymbolTable& symbols)
{
    const auto solid = [&](const Made& m) { return symbols.find(m.type.c_str())->reaction; };
    for (const Made& m : made) {
        if (FieldSite::staysWhereMade(symbols.find(m.type.c_str()), m.type.c_str())) {
            continue;
        }
        for (const Wanted& w : wanted) {
            if (w.arrival && w.number == m.number) {
                return m.who + " makes " + m.name + " on the cell " + std::to_string(m.number) + ", where " + w.who +
                       " is placed: the field would put it on the nearest free cell";
            }
        }
        for (const Made& other : made) {
            if (other.fixed && other.number == m.number && other.name != m.name && solid(other)) {
                return m.who + " makes " + m.name + " on the cell " + std::to_string(m.number) + ", where " +
                       other.who + " makes " + other.name +
                       " stand from the map's start: the field would put it on the nearest free cell";
            }
        }
    }
    return std::string();
}

// The positions a map's scripts create things at are wanted on that map,
// the arrival of a "changeMap" on the map it names.
void collectScriptPositions(const Nml::Element& element, std::vector<Wanted>& here,
                            std::map<std::string, std::vector<Wanted>>& wanted)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const bool creates =
            child.name() == "createSymbol" || child.name() == "createDoor" || child.name() == "createContainer";
        const int32_t position = positionOf(child);
        if (creates && position != kUnread) {
            const Nml::Attribute* name = child.findAttribute("name");
            here.push_back({std::string(child.nameText()) + " " + (name && name->value(0) ? name->value(0) : ""),
                            position});
        }
        if (child.name() == "changeMap") {
            const Nml::Attribute* file = child.findAttribute("file");
            if (file && file->value(0) && position != kUnread) {
                wanted[file->value(0)].push_back({"changeMap", position, true});
            }
        }
        collectScriptPositions(child, here, wanted);
    }
}

// The map file that a "changeMap" or a "changeScene" of a site leads to, or
// empty.
std::string changeTarget(const Nml::Element& command, const Database::SiteTable& sites)
{
    if (command.name() == "changeMap") {
        const Nml::Attribute* target = command.findAttribute("file");
        return target && target->value(0) ? target->value(0) : "";
    }
    if (command.name() == "changeScene") {
        const Nml::Attribute* name = command.findAttribute("name");
        const Database::Site* site = name && name->value(0) ? sites.find(name->value(0)) : nullptr;
        return site ? textOf(site->file) : "";
    }
    return std::string();
}

// A "changeMap" of a map's start script that names the map itself, or a
// "changeScene" to a site on it: every arrival runs the start again, and the
// party never stands on the map.
std::string firstChangeToItself(const Nml::Element& element, const std::string& file, const std::string& path,
                                const Database::SiteTable& sites)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        if (!file.empty() && changeTarget(child, sites) == file) {
            ScriptLoad::DocumentScope scope(path.c_str());
            return ScriptLoad::describe(child) + " changes to the map being entered: its start would run again at "
                                                 "every arrival, and the party would never stand on it";
        }
        const std::string found = firstChangeToItself(child, file, path, sites);
        if (!found.empty()) {
            return found;
        }
    }
    return std::string();
}

// Where stepping on a numbered cell of a map leads: the map document's
// links first, then those of the database's link table, as the field looks
// them up.
struct Hop {
    int32_t number;
    std::string file; // empty: the destination choice
    int32_t destination;
    std::string origin;
};

void addHops(std::vector<Hop>& hops, const Database::LinkList& links, const std::string& origin)
{
    for (int32_t i = 0; i < links.count(); ++i) {
        const Database::Link& link = *links.at(i);
        hops.push_back({link.number, textOf(link.file), link.destination, origin});
    }
}

const Hop* hopFrom(const std::vector<Hop>& hops, int32_t number)
{
    for (const Hop& hop : hops) {
        if (hop.number == number) {
            return &hop;
        }
    }
    return nullptr;
}

// A party that arrives on a cell that is itself a link is sent on at once;
// links whose arrivals lead back to a cell already passed send it round for
// ever without a step of its own.
std::string firstLinkCycle(const std::map<std::string, std::vector<Hop>>& hops)
{
    for (const auto& [file, links] : hops) {
        for (const Hop& start : links) {
            std::set<std::pair<std::string, int32_t>> passed{{file, start.number}};
            for (const Hop* hop = &start; hop && !hop->file.empty();) {
                if (!passed.insert({hop->file, hop->destination}).second) {
                    return "the link of cell " + std::to_string(start.number) + " in " + start.origin +
                           " sends the party round for ever: the arrivals of the links stand on links that lead "
                           "back to it";
                }
                const auto next = hops.find(hop->file);
                hop = next == hops.end() ? nullptr : hopFrom(next->second, hop->destination);
            }
        }
    }
    return std::string();
}

std::string checkLinks(const Database::LinkList& links, const std::string& origin,
                       std::map<std::string, std::vector<Wanted>>& arrivals)
{
    for (int32_t i = 0; i < links.count(); ++i) {
        const Database::Link& link = *links.at(i);
        const std::string file = textOf(link.file);
        if (file.empty()) {
            continue;
        }
        if (!FmfFile::exists((std::string(FieldSite::kMapFolder) + file).c_str())) {
            return "the link of cell " + std::to_string(link.number) + " in " + origin + " leads to the map " + file +
                   ", which does not exist";
        }
        arrivals[file].push_back({"the arrival from " + origin, link.destination, true});
    }
    return std::string();
}

// What the field reads of a map document, each name either once or as a
// list. Anything else, or a second of a part read once, the map plays
// without.
std::string firstStrayPart(const Nml::Element& document, const std::string& path)
{
    const std::set<std::string> once = {"angle", "save", "encounter", "script", "start"};
    const std::set<std::string> lists = {"link", "scene"};
    const std::set<std::string> attributes = {"angle", "save", "link", "scene"};
    const auto problem = [&](const char* what, bool attribute, const char* name) {
        return path + ": " + (attribute ? "an attribute " : "an element ") + what + " \"" + name + "\"";
    };
    const auto check = [&](const char* name, bool attribute, int32_t count) {
        const bool known = once.count(name) || lists.count(name);
        if (!known || (attributes.count(name) > 0) != attribute) {
            return problem("no reader takes:", attribute, name);
        }
        if (count > 1 && once.count(name)) {
            return problem("written twice, of which the reader takes only the first:", attribute, name);
        }
        return std::string();
    };
    // Each name counted in one pass: a map of many links would otherwise be
    // counted again for each.
    std::map<std::string, int32_t> written;
    for (PoolList<Nml::Attribute>::Iterator i(document.attributes()); !i.atEnd(); i.next()) {
        ++written[i.current()->nameText()];
    }
    for (PoolList<Nml::Attribute>::Iterator i(document.attributes()); !i.atEnd(); i.next()) {
        const char* name = i.current()->nameText();
        const std::string stray = check(name, true, written[name]);
        if (!stray.empty()) {
            return stray;
        }
    }
    written.clear();
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        ++written[i.current()->nameText()];
    }
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        const char* name = i.current()->nameText();
        const std::string stray = check(name, false, written[name]);
        if (!stray.empty()) {
            return stray;
        }
    }
    return std::string();
}

// The numbers at a map document's root, each against the declaration the
// game reads it by; the game leaves out what lies beyond.
std::string firstRefusedRootNumber(const Nml::Document& document, const std::string& path)
{
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        if (std::strcmp(table->document(), FieldSite::kMapFolder) != 0 || table->record()[0] != '\0') {
            continue;
        }
        for (int32_t a = 0; a < document.attributeCount(); ++a) {
            const Nml::Attribute& attribute = *document.attribute(a);
            for (int32_t index = 0; index < attribute.valueCount(); ++index) {
                const Nml::NumberDeclaration* number = table->find(attribute.nameText(), index);
                const char* text = attribute.value(index);
                float value = 0.0f;
                const NumberProblem problem =
                    number && text ? readWithin(number->low, number->high, value, text) : NumberProblem::None;
                if (problem != NumberProblem::None) {
                    return path + ": " +
                           describeNumberProblem(problem, attribute.nameText(), number->low, number->high) + " \"" +
                           text + "\"";
                }
            }
        }
    }
    return "";
}

} // namespace

std::string checkMaps(Database& database, size_t& maps, std::vector<std::string>& files)
{
    // Every map file the game can reach, with the numbers wanted on it.
    std::map<std::string, std::vector<Wanted>> wanted;
    const Database::SiteTable& sites = database.sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        const Database::Site& site = *sites.at(i);
        wanted[textOf(site.file)].push_back({"the party of the site " + textOf(site.name), site.position, true});
    }
    std::map<std::string, std::vector<Made>> made;
    std::map<std::string, std::vector<Hop>> tableHops;
    const Database::LinkTable& table = database.links();
    for (int32_t i = 0; i < table.count(); ++i) {
        const Database::MapPoint& point = *table.pointAt(i);
        const std::string origin = std::string(Database::LinkTable::kPath) + " (" + textOf(point.path) + ")";
        const std::string problem = checkLinks(point.links, origin, wanted);
        if (!problem.empty()) {
            return problem;
        }
        addHops(tableHops[textOf(point.path)], point.links, origin);
        std::vector<Wanted>& here = wanted[textOf(point.path)];
        for (int32_t k = 0; k < point.containers.count(); ++k) {
            const Database::Container& chest = *point.containers.element(k);
            here.push_back({"the chest " + textOf(chest.name), chest.position});
            made[textOf(point.path)].push_back(
                {Database::LinkTable::kContainerPath, textOf(chest.name), chest.position, true, FieldSite::kContainerType});
        }
    }
    // The maps the sites and the database's links reach, then those that
    // their documents' links and map changes reach in turn.
    std::map<std::string, std::vector<Hop>> hops;
    for (const auto& entry : wanted) {
        files.push_back(entry.first);
    }
    for (size_t next = 0; next < files.size(); ++next) {
        const std::string file = files[next];
        if (!FmfFile::exists((std::string(FieldSite::kMapFolder) + file).c_str())) {
            return "the map " + file + " is named but src/data/map/" + file + ".fmf does not exist";
        }
        const std::string documentPath = std::string(FieldSite::kMapFolder) + file + ".txt";
        Nml::Document document;
        document.load(documentPath.c_str());
        // The game plays such a map without its script, start and links.
        if (document.childCount() == 0 && document.attributeCount() == 0) {
            return documentPath + " is missing, empty or unreadable: the map would have no script, start nor links";
        }
        const std::string stray = firstStrayPart(document, documentPath);
        if (!stray.empty()) {
            return stray;
        }
        const std::string number = firstRefusedRootNumber(document, documentPath);
        if (!number.empty()) {
            return number;
        }
        Database::LinkList links;
        DataContext::set(documentPath.c_str(), -1);
        links.read(document, nullptr);
        DataContext::clear();
        const std::string problem = checkLinks(links, documentPath, wanted);
        if (!problem.empty()) {
            return problem;
        }
        addHops(hops[file], links, documentPath);
        if (const Nml::Element* start = document.findChild("start")) {
            const std::string loop = firstChangeToItself(*start, file, documentPath, sites);
            if (!loop.empty()) {
                return loop;
            }
        }
        // A map's own encounter table is read when the map loads: its races
        // and enemies must resolve and its battle scene must load.
        if (const Nml::Element* encounter = document.findChild("encounter")) {
            DataContext::set(documentPath.c_str(), -1);
            EncounterTable table;
            UnreadNames unread;
            table.read(*encounter);
            unread.warnFirstIn(*encounter, "encounter");
            DataContext::clear();
            if (table.scene.length() > 0) {
                const std::string sceneProblem = checkScene(textOf(table.scene), documentPath);
                if (!sceneProblem.empty()) {
                    return sceneProblem;
                }
            }
        }
        for (int32_t k = 0; k < document.attributeCount("scene"); ++k) {
            const char* scene = document.findAttribute("scene", k)->value(0);
            const std::string path = scene ? scene : "";
            const std::string sceneProblem =
                checkSceneDocument(path, documentPath + " names the scene " + path + ", which does not exist");
            if (!sceneProblem.empty()) {
                return sceneProblem;
            }
        }
        std::set<std::string> moved;
        for (const char* block : {"script", "start"}) {
            if (const Nml::Element* script = document.findChild(block)) {
                collectMoved(*script, moved);
            }
        }
        for (const char* block : {"script", "start"}) {
            if (const Nml::Element* script = document.findChild(block)) {
                collectScriptPositions(*script, wanted[file], wanted);
                collectMade(*script, documentPath, std::string(block) == "start" ? &moved : nullptr, made[file]);
            }
        }
        for (const auto& entry : wanted) {
            if (std::find(files.begin(), files.end(), entry.first) == files.end()) {
                files.push_back(entry.first);
            }
        }
    }
    for (auto& [file, links] : tableHops) {
        std::vector<Hop>& all = hops[file];
        all.insert(all.end(), links.begin(), links.end());
    }
    const std::string cycle = firstLinkCycle(hops);
    if (!cycle.empty()) {
        return cycle;
    }
    const Database::MapPictures& pictures = database.mapPictures();
    for (const std::string& file : files) {
        const std::vector<Wanted>& numbers = wanted[file];
        const std::string fmf = "src/data/map/" + file + ".fmf";
        FmfFile map;
        if (!map.open((std::string(FieldSite::kMapFolder) + file).c_str(), MapTerrain::kLayerCount)) {
            return fmf + " is no field map of " + std::to_string(MapTerrain::kLayerCount) +
                   " layers: its header or its length is wrong";
        }
        std::set<int32_t> carried;
        for (int32_t x = 0; x < map.width(); ++x) {
            for (int32_t y = 0; y < map.height(); ++y) {
                carried.insert(map.chipIndex(MapTerrain::kNumberLayer, x, y));
                // A chip the list lacks is a black hole in the ground, an
                // object it lacks is left out: the map or the lists are
                // damaged.
                const std::string at = fmf + ": the cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                const int32_t chip = map.cell(MapTerrain::kChipLayer, x, y);
                if (chip != MapTerrain::kNoChip && !pictures.findChip(chip & 255, chip >> 8)) {
                    return at + " has the chip (" + std::to_string(chip & 255) + ", " + std::to_string(chip >> 8) +
                           "), which " + Database::MapPictures::kPath + " lacks";
                }
                int32_t object = 0;
                int32_t turns = 0;
                if (MapTerrain::objectOf(map.cell(MapTerrain::kObjectLayer, x, y), object, turns) &&
                    !pictures.object(object)) {
                    return at + " has the object " + std::to_string(object) + ", which " +
                           Database::MapPictures::kObjectPath + " lacks";
                }
            }
        }
        for (const Wanted& w : numbers) {
            if (w.number < 0 || !carried.count(w.number)) {
                return fmf + ": no cell carries the number " + std::to_string(w.number) + " of " + w.who;
            }
        }
        const std::string held = firstMadeOnAHeldCell(made[file], numbers, database.symbols());
        if (!held.empty()) {
            return held;
        }
        ++maps;
    }
    return std::string();
}

} // namespace DataCheck
