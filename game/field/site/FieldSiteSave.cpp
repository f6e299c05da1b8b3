// The field's save element: which map is loaded, the camera settings, the
// previous frame's bumps and every symbol with its look, contents and
// motion. A save is outside input, so everything read from it is checked
// against the database before it names a file or a record.
#include "field/site/FieldSite.h"

#include "database/LinkTable.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/Symbol.h"
#include "database/SymbolTable.h"
#include "database/Tool.h"
#include "database/ToolTable.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
#include "picture/instance/Instance.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/ShiftJis.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* textOr(const String& text)
{
    return text.text() ? text.text() : "";
}

// The reason a load is refused, with the name that caused it.
bool refuse(String& problem, const char* what, const char* name)
{
    problem.assign(what);
    if (name) {
        problem.append(": ");
        problem.append(name);
    }
    return false;
}

const char* firstValue(const Nml::Element& element, const char* name)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    const char* text = attribute ? attribute->value(0) : nullptr;
    return text ? text : nullptr;
}

// The camera steps a saved angle may hold. The field keeps its angle within
// one turn; a save of a game that let it run on comes back by its place in
// the turn. Past these the walking direction, 30 degrees a step, left the
// int range, so no game wrote one.
constexpr int32_t kLargestSavedAngle = (INT32_MAX - 89) / 30;
// A symbol's yaw in whole degrees: past 2^24 a float no longer holds every
// whole degree, so no yaw the field turns to is saved beyond it.
constexpr int32_t kLargestSavedYaw = 1 << 24;

constexpr Nml::NumberDeclaration kFieldNumbers[] = {
    {"angle", 0, -kLargestSavedAngle, kLargestSavedAngle, 0, "the camera's steps of 30 degrees"},
    {"fixAngle", 0, 0, 1, 0, "whether the camera's angle is fixed"},
};
const Nml::NumberTable kFieldTable("save", "field", kFieldNumbers);

constexpr Nml::NumberDeclaration kSymbolNumbers[] = {
    // No further than the queue's length, which the reader checks after.
    {"threadPosition", 0, 0, INT32_MAX, 0, "the next queued command", true},
    // On the map, which the reader checks after.
    {"position", 0, 0, INT32_MAX, 0, "a symbol's column", true},
    {"position", 1, 0, INT32_MAX, 0, "a symbol's row", true},
    {"money", 0, 0, TableBounds::kMoney, 0, "money a symbol hands over"},
    {"angle", 0, -kLargestSavedYaw, kLargestSavedYaw, 0, "a symbol's yaw in degrees"},
};
const Nml::NumberTable kSymbolTable("save", "field.symbol.symbol", kSymbolNumbers);

std::string symbolPlace(const Nml::Element& element)
{
    const char* name = firstValue(element, "name");
    return std::string("field.symbol ") + (name ? name : "");
}

// The numbers of one saved symbol, each through the check as its load reads
// them; the commands go to the queue given, or are only checked.
struct SavedSymbolNumbers {
    int32_t cursor = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t money = 0;
    int32_t yaw = 0;
};

SavedSymbolNumbers readSymbolNumbers(const Nml::Element& element, Nml::NumberCheck& check, SymbolMotion& motion,
                                     List<MotionCommand>* queue)
{
    const std::string place = symbolPlace(element);
    check.setPlace(place);
    SavedSymbolNumbers numbers;
    const int32_t commandCount = element.attributeCount("command");
    for (int32_t i = 0; i < commandCount; ++i) {
        MotionCommand scratch;
        MotionCommand& command = queue ? *queue->addNew() : scratch;
        command.read(*element.findAttribute("command", i), check);
    }
    numbers.cursor = check.read(element, kSymbolTable.at("threadPosition"));
    if (numbers.cursor > commandCount) {
        check.fail("threadPosition", "lies past the " + std::to_string(commandCount) + " queued commands");
        numbers.cursor = 0;
    }
    numbers.x = check.read(element, kSymbolTable.at("position", 0));
    numbers.y = check.read(element, kSymbolTable.at("position", 1));
    numbers.money = check.read(element, kSymbolTable.at("money"));
    numbers.yaw = check.read(element, kSymbolTable.at("angle"));
    if (const Nml::Element* move = element.findChild("move")) {
        check.setPlace(place + ".move");
        motion.read(*move, check);
    }
    check.setPlace(place);
    return numbers;
}

void addMapFile(std::vector<std::string>& files, const char* file)
{
    if (file && *file && std::find(files.begin(), files.end(), file) == files.end() && FieldSite::mapExists(file)) {
        files.push_back(file);
    }
}

// The files of every "changeMap" in the element's tree: a script's way to
// another map of the site.
void addChangedMaps(std::vector<std::string>& files, const Nml::Element& element)
{
    if (element.name().equals("changeMap")) {
        addMapFile(files, firstValue(element, "file"));
    }
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        addChangedMaps(files, *i.current());
    }
}

// Every map the party can come to stand on: the sites' own and both ends of
// the database's links, then whatever the documents of those maps (and the
// common script) lead on to, through their links and their scripts' map
// changes, until nothing new is named. Only these may become a path.
std::vector<std::string> reachableMapFiles()
{
    std::vector<std::string> files;
    const Database& database = *Database::instance();
    const Database::SiteTable& sites = database.sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        addMapFile(files, sites.at(i)->file.text());
    }
    const Database::LinkTable& links = database.links();
    for (int32_t i = 0; i < links.count(); ++i) {
        const Database::MapPoint& point = *links.pointAt(i);
        addMapFile(files, point.path.text());
        for (int32_t k = 0; k < point.links.count(); ++k) {
            addMapFile(files, point.links.at(k)->file.text());
        }
    }
    Nml::Document common;
    common.load(FieldSite::kCommonScriptPath);
    addChangedMaps(files, common);
    for (std::size_t next = 0; next < files.size(); ++next) {
        const std::string path = std::string(FieldSite::kMapFolder) + files[next] + ".txt";
        Nml::Document document;
        document.load(path.c_str());
        const int32_t count = document.attributeCount("link");
        for (int32_t k = 0; k < count; ++k) {
            const Nml::Attribute& link = *document.findAttribute("link", k);
            if (link.valueCount() >= 2) {
                addMapFile(files, link.value(1));
            }
        }
        addChangedMaps(files, document);
    }
    return files;
}

// Built on the first load under a database and kept for the loads after
// it: walking the map documents reads every one of them. The data do not
// change while a database stands; a new database gets a set of its own.
const std::vector<std::string>& knownMapFiles()
{
    static uint32_t builtFor = 0;
    static std::vector<std::string> files;
    const uint32_t serial = Database::instance()->serial();
    if (builtFor != serial) {
        files = reachableMapFiles();
        builtFor = serial;
    }
    return files;
}

bool isKnownMapFile(const char* file)
{
    if (!file || !*file) {
        return false;
    }
    const std::vector<std::string>& files = knownMapFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

// A type the symbol list holds, or the name of a character whose picture
// lies in the character folder: a plain name that cannot lead elsewhere.
bool isKnownSymbolType(const char* name)
{
    if (!name || !*name) {
        return false;
    }
    const Database::SymbolTable& symbols = Database::instance()->symbols();
    for (int32_t i = 0; i < symbols.count(); ++i) {
        if (symbols.at(i)->name.equals(name)) {
            return true;
        }
    }
    // Scanned by characters: 0x5C is also the trail byte of some two-byte
    // characters, which a name may hold.
    const unsigned char* byte = reinterpret_cast<const unsigned char*>(name);
    while (*byte) {
        if (Tarvik::isLeadByte(*byte)) {
            if (!byte[1]) {
                return false;
            }
            byte += 2;
            continue;
        }
        if (*byte < 0x20 || *byte == '/' || *byte == '\\' || *byte == ':' || (byte[0] == '.' && byte[1] == '.')) {
            return false;
        }
        ++byte;
    }
    return true;
}

// A tool of the database by full name; false when the save names one the
// database does not hold.
bool readTool(const Nml::Element& element, const char* key, const char* what, const Database::Tool*& out,
              String& problem)
{
    out = nullptr;
    if (!element.findAttribute(key)) {
        return true;
    }
    const char* name = firstValue(element, key);
    const Database::ToolTable& tools = Database::instance()->tools();
    const int32_t index = name && *name ? tools.indexOf(name) : -1;
    if (index < 0) {
        return refuse(problem, what, name ? name : "");
    }
    out = tools.at(index);
    return true;
}

} // namespace

void FieldSite::checkSaved(const Nml::Element& element, Nml::NumberCheck& check)
{
    check.setPlace("field");
    check.read(element, kFieldTable.at("angle"));
    check.read(element, kFieldTable.at("fixAngle"));
    if (const Nml::Element* symbols = element.findChild("symbol")) {
        const int32_t count = symbols->childCount("symbol");
        for (int32_t i = 0; i < count; ++i) {
            SymbolMotion scratch(nullptr);
            readSymbolNumbers(*symbols->findChild("symbol", i), check, scratch, nullptr);
        }
    }
    check.setPlace("field");
}

void FieldSite::save(Nml::Element& element) const
{
    Nml::Element& events = *element.addChild("event");
    for (List<CollisionPair>::Iterator i(mCollisions); !i.atEnd(); i.next()) {
        Nml::Attribute* pair = events.addAttribute("collision", textOr(i.current()->mover));
        pair->addValue(textOr(i.current()->other));
    }
    Nml::Element& symbols = *element.addChild("symbol");
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        i.current()->save(*symbols.addChild("symbol"));
    }
    element.addAttribute("angle", mAngle);
    element.addAttribute("fixAngle", mFixAngle ? 1 : 0);
    element.addAttribute("file", textOr(mMapFile));
    element.addAttribute("site", mSite ? textOr(mSite->name) : "");
}

bool FieldSite::load(const Nml::Element& element, String& problem)
{
    const char* siteName = firstValue(element, "site");
    const Database::Site* site = siteName ? Database::instance()->sites().find(siteName) : nullptr;
    if (!site) {
        return refuse(problem, "the field names an unknown site", siteName ? siteName : "");
    }
    const char* file = firstValue(element, "file");
    if (!isKnownMapFile(file)) {
        return refuse(problem, "the field names an unknown map file", file ? file : "");
    }
    // The saved symbols stand in for the start script and the chests.
    if (!loadMap(site, file, false)) {
        return refuse(problem, "the field's map could not be read", file);
    }
    Nml::NumberCheck check("field");
    mAngle = wrappedAngle(check.read(element, kFieldTable.at("angle")));
    mFixAngle = check.read(element, kFieldTable.at("fixAngle")) != 0;
    if (!check.passed()) {
        clear();
        return refuse(problem, check.problem().c_str(), nullptr);
    }

    if (const Nml::Element* events = element.findChild("event")) {
        for (int32_t i = 0; i < events->attributeCount(); ++i) {
            const Nml::Attribute& pair = *events->attribute(i);
            addCollision(pair.value(0), pair.value(1));
        }
    }
    if (const Nml::Element* symbols = element.findChild("symbol")) {
        const int32_t count = symbols->childCount("symbol");
        for (int32_t i = 0; i < count; ++i) {
            FieldSymbol* symbol = new FieldSymbol(this);
            mSymbols.add(symbol);
            if (!symbol->load(*symbols->findChild("symbol", i), problem)) {
                // Nothing half-read stays on the field.
                clear();
                return false;
            }
        }
    }
    mPlayer = findSymbol(FieldSymbol::kPlayerName);
    mCameraTarget = mPlayer;
    return true;
}

void FieldSymbol::save(Nml::Element& element) const
{
    element.addAttribute("name", textOr(mName));
    element.addAttribute("position", mX)->addValue(mY);
    // The facing within one turn: a yaw that a script's quarter turns or
    // degrees carried far past it is written as the same facing, which the
    // reader's bound takes.
    const float yaw = mInstance ? mInstance->rotation.z.value() : 0.0f;
    element.addAttribute("angle", static_cast<int32_t>(GameMath::withinTurn(yaw)));
    element.addAttribute("symbol", mType ? textOr(mType->name) : "");
    element.addAttribute("model", textOr(mModel));
    if (mTool) {
        element.addAttribute("tool", textOr(mTool->fullName));
    }
    element.addAttribute("money", mMoney);
    if (mKey) {
        element.addAttribute("key", textOr(mKey->fullName));
    }
    for (List<MotionCommand>::Iterator i(mCommands); !i.atEnd(); i.next()) {
        i.current()->save(element);
    }
    element.addAttribute("threadPosition", mCursor);
    mMotion.save(*element.addChild("move"));
}

bool FieldSymbol::load(const Nml::Element& element, String& problem)
{
    Nml::NumberCheck check;
    const SavedSymbolNumbers numbers = readSymbolNumbers(element, check, mMotion, &mCommands);
    if (!check.passed()) {
        return refuse(problem, check.problem().c_str(), nullptr);
    }
    const char* name = firstValue(element, "name");
    mCursor = numbers.cursor;
    mX = numbers.x;
    mY = numbers.y;
    if (!mSite->terrain().cell(mX, mY)) {
        return refuse(problem, "a symbol stands outside the map", name ? name : "");
    }
    mName.assign(name ? name : "");

    if (!readTool(element, "tool", "a symbol holds an unknown tool", mTool, problem) ||
        !readTool(element, "key", "a door asks for an unknown key", mKey, problem)) {
        return false;
    }
    mMoney = numbers.money;

    // A step from or to a cell off the map has nowhere to be drawn.
    const MapTerrain& terrain = mSite->terrain();
    if (!terrain.cell(mMotion.startX, mMotion.startY) || !terrain.cell(mMotion.goalX, mMotion.goalY)) {
        return refuse(problem, "a symbol's motion leaves the map", textOr(mName));
    }

    const char* type = firstValue(element, "symbol");
    if (!isKnownSymbolType(type)) {
        return refuse(problem, "a symbol's type is unknown", type ? type : "");
    }
    if (mSite->pool().isFull()) {
        return refuse(problem, "more symbols than the field's instances", textOr(mName));
    }
    const char* model = firstValue(element, "model");
    setModel(type, model ? model : kStandModel);
    mInstance->rotation.z.setValue(static_cast<float>(numbers.yaw));
    mInstance->position.setValue(mSite->terrain().cell(mX, mY)->centre());
    mInstance->updateWorld();
    return true;
}
