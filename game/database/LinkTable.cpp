/*
 * Builds one record per map file from two documents, the links between maps first and the
 * containers on them second. Both readers go through point(), which finds or creates the record by
 * its path, so links and containers meet in one record only when folder, slash and file are
 * spelled alike. The check for clashing chest flags runs last because it compares the chests of
 * the whole table. Afterwards find() and linksOf() scan the list and add nothing to it.
 */
#include "database/LinkTable.h"

#include "database/SiteTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"

#include <map>
#include <string>
#include <utility>

namespace {

// clang-format off
// The arrival position on the far side of a two-way link: its link number
// plus 8, the first position after the link cells.
constexpr int32_t kArrivalOffset = 8;

// Each a cell number of its map, which the map must hold; a two-way link's
// arrival is a cell number too.
constexpr Nml::NumberDeclaration kSiteNumbers[] = {
    {"link", 1, 0, TableBounds::kCellNumber - kArrivalOffset, 0, "the number of a two-way link's first cell", true},
    {"link", 3, 0, TableBounds::kCellNumber - kArrivalOffset, 0, "the number of a two-way link's second cell", true},
    {"escape", 1, 0, TableBounds::kCellNumber, 0, "the number of a cell that leaves the site for the world", true},
};
// The second column is the value's place in its attribute. A link lists file, number, file,
// number, so its numbers stand at 1 and 3; an escape lists file, number, so its number stands at
// 1.
const Nml::NumberTable kSiteTable("src/data/map/link.txt", "site", kSiteNumbers);
constexpr Nml::NumberDeclaration kJumpNumbers[] = {
    {"position", 0, 0, TableBounds::kCellNumber, 0, "the number of a cell a jump leaves from or arrives at", true},
};
const Nml::NumberTable kJumpTables[] = {
    {"src/data/map/link.txt", "jump.begin", kJumpNumbers},
    {"src/data/map/link.txt", "jump.end", kJumpNumbers},
};
// clang-format on

// Both ends' tables read either end.
const Nml::NumberTable& kJumpTable = kJumpTables[0];

} // namespace

namespace {

const char* textOf(const Nml::Element& element, const char* key)
{
    // A missing attribute is requireAttribute's concern; a null first value becomes the empty
    // string, so callers never get null from here.
    const char* text = DataContext::requireAttribute(element, key).value(0);
    return text ? text : "";
}

// A folder or map file of the game's tree, as textOf reads it.
const char* fileOf(const Nml::Element& element, const char* key)
{
    return DataContext::fileName(textOf(element, key));
}

const char* fileValue(const Nml::Attribute& attribute, int32_t index)
{
    const char* value = attribute.value(index);
    return DataContext::fileName(value ? value : "");
}

} // namespace

// Points already in the table are kept, so a second call would find them and add to them.
void Database::LinkTable::load(const SiteTable& sites)
{
    Nml::Document links;
    links.load(kPath);
    DataContext::set(kPath, -1);
    int32_t record = 0;
    // The record number advances for each child whatever its name, while the container loop below
    // counts "site" children alone.
    for (PoolList<Nml::Element>::Iterator i(links.children()); !i.atEnd(); i.next(), ++record) {
        const Nml::Element& child = *i.current();
        DataContext::setRecord(record);
        if (child.name().equals("site")) {
            readLinks(child, sites);
        } else if (child.name().equals("jump")) {
            readJump(child, sites);
        }
    }

    Nml::Document containers;
    containers.load(kContainerPath);
    DataContext::set(kContainerPath, -1);
    const int32_t n = containers.childCount("site");
    for (int32_t k = 0; k < n; ++k) {
        DataContext::setRecord(k);
        readContainers(*containers.findChild("site", k));
    }
    // Has to wait for the last site, since a clash can lie between chests of two different maps.
    checkContainerFlags();
    DataContext::clear();
}

void Database::LinkTable::checkContainerFlags() const
{
    // An opened chest is remembered by the flag "Container_" + map file +
    // "_" + chest name. Two chests whose flags read the same ("a_b" with
    // "c", "a" with "b_c") would open together, so the data is refused.
    struct Chest {
        std::string key;
        std::string file;
        std::string name;
    };
    std::map<std::string, Chest> seen;
    for (List<MapPoint>::Iterator i(mPoints); !i.atEnd(); i.next()) {
        const MapPoint& point = *i.current();
        // A std::string must not be built from a null pointer, so unset text is replaced here and
        // for the chest names below.
        const char* file = point.path.text() ? point.path.text() : "";
        for (int32_t k = 0; k < point.containers.count(); ++k) {
            const String& chestName = point.containers.element(k)->name;
            // Chest "c" on map "town/a" gets the key "town/a_c"; file and name are kept apart as
            // well so that the message can name both chests.
            Chest chest{std::string(file) + "_" + (chestName.text() ? chestName.text() : ""), file,
                        chestName.text() ? chestName.text() : ""};
            const auto found = seen.find(chest.key);
            if (found != seen.end()) {
                const Chest& other = found->second;
                const std::string both = "Container_" + chest.key + ": map " + other.file + " chest " + other.name +
                                         ", map " + chest.file + " chest " + chest.name;
                DataContext::fail("two chests share one opened-flag:", both.c_str());
            }
            // emplace takes both arguments by reference and the pair builds its key first, so the
            // key is copied while the chest still owns its text.
            seen.emplace(chest.key, std::move(chest));
        }
    }
}

void Database::LinkTable::readLinks(const Nml::Element& element, const SiteTable& sites)
{
    const Nml::Attribute* name = element.findAttribute("name");
    // The site's name is optional: without it the links below carry a null site.
    const Site* site = name ? sites.find(name->value(0)) : nullptr;
    const std::string prefix = std::string(fileOf(element, "folder")) + "/";

    const int32_t linkCount = element.attributeCount("link");
    for (int32_t k = 0; k < linkCount; ++k) {
        const Nml::Attribute& link = *element.findAttribute("link", k);
        // Values 0 to 3 are read below, so fewer are refused; further values are ignored.
        if (link.valueCount() < 4) {
            DataContext::fail("a two-way link needs file, number, file, number:", link.value(0));
        }
        const std::string pathA = prefix + fileValue(link, 0);
        const std::string pathB = prefix + fileValue(link, 2);
        // The arrival's number is the link's plus the offset.
        const int32_t numberA = DataContext::intValue(link, kSiteTable, 1);
        const int32_t numberB = DataContext::intValue(link, kSiteTable, 3);
        // One line gives a link in each direction. With the values a, 20, b, 50, map a gets a link
        // at 20 that arrives at 58 on b, and map b gets one at 50 that arrives at 28 on a.
        point(pathA.c_str()).links.add(numberA, pathB.c_str(), numberB + kArrivalOffset, site);
        point(pathB.c_str()).links.add(numberB, pathA.c_str(), numberA + kArrivalOffset, site);
    }
    const int32_t escapeCount = element.attributeCount("escape");
    for (int32_t k = 0; k < escapeCount; ++k) {
        const Nml::Attribute& escape = *element.findAttribute("escape", k);
        if (escape.valueCount() < 2) {
            DataContext::fail("an escape needs file, number:", escape.value(0));
        }
        // An escape has no far side: its link has arrival number 0 and a null site, and no link is
        // made in return.
        point((prefix + fileValue(escape, 0)).c_str())
            .links.add(DataContext::intValue(escape, kSiteTable, 1), "", 0, nullptr);
    }
}

// Adds a link in one direction, kept under the begin's map. No folder is joined here, so each
// "file" must already hold the whole path that readLinks would build from its parts. The end's
// position is the arrival itself, without the offset: begin 12 and end 30 give a link at 12 that
// arrives at 30.
void Database::LinkTable::readJump(const Nml::Element& element, const SiteTable& sites)
{
    const Nml::Element& begin = DataContext::requireChild(element, "begin");
    const Nml::Element& end = DataContext::requireChild(element, "end");
    const Site* site = sites.find(textOf(end, "site"));
    point(fileOf(begin, "file"))
        .links.add(DataContext::intValue(DataContext::requireAttribute(begin, "position"), kJumpTable),
                   fileOf(end, "file"), DataContext::intValue(DataContext::requireAttribute(end, "position"), kJumpTable),
                   site);
}

void Database::LinkTable::readContainers(const Nml::Element& element)
{
    const std::string prefix = std::string(fileOf(element, "folder")) + "/";
    const int32_t mapCount = element.childCount("map");
    for (int32_t m = 0; m < mapCount; ++m) {
        const Nml::Element& map = *element.findChild("map", m);
        // A later entry for the same file replaces the earlier one whole.
        Array2D<Container>& containers = point((prefix + fileOf(map, "file")).c_str()).containers;
        const int32_t n = map.childCount("container");
        // A map without containers still gets its point, so find() returns it with an empty array.
        containers.setSize(n);
        for (int32_t k = 0; k < n; ++k) {
            containers.element(k)->read(*map.findChild("container", k));
        }
    }
}

Database::MapPoint& Database::LinkTable::point(const char* path)
{
    if (const MapPoint* found = find(path)) {
        // Casting away const is allowed because the point lies in this table's own list and this
        // method is not const.
        return const_cast<MapPoint&>(*found);
    }
    MapPoint& created = *mPoints.addNew();
    // The path is the key find() compares, so it is set before the point is handed out; otherwise
    // the next call would create a second one.
    created.path.assign(path);
    return created;
}

const Database::MapPoint* Database::LinkTable::find(const char* path) const
{
    for (List<MapPoint>::Iterator i(mPoints); !i.atEnd(); i.next()) {
        if (i.current()->path.equals(path)) {
            return i.current();
        }
    }
    return nullptr;
}

const Database::LinkList* Database::LinkTable::linksOf(const char* path) const
{
    const MapPoint* found = find(path);
    // Null means that the table has no such map; a map known only for its containers gives an
    // empty list instead.
    return found ? &found->links : nullptr;
}
