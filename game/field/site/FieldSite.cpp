#include "field/site/FieldSite.h"

#include "database/EncounterTable.h"
#include "database/LinkTable.h"
#include "database/MapPictures.h"
#include "database/Site.h"
#include "database/values/DataContext.h"
#include "field/site/EncounterTransition.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/files/FmfFile.h"
#include "foundation/text/LineBound.h"
#include "foundation/text/Number.h"
#include "interface/music/BGM.h"
#include "picture/draw/DrawState.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Light.h"
#include "picture/manager/Manager.h"
#include "script/ScriptLoad.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// prefix + text + suffix, in a string of its own.
void joined(String& out, const char* prefix, const char* text, const char* suffix)
{
    out.reset(static_cast<int32_t>(std::strlen(prefix) + std::strlen(text) + std::strlen(suffix)) + 1);
    out.assign(prefix);
    out.append(text);
    out.append(suffix);
}

// The numbers at the root of a map document: every document below the map
// folder but the lists there, none of which holds numbers at its root. The
// tilt adds to the site's own, by the same declaration.
// clang-format off
constexpr Nml::NumberDeclaration kMapNumbers[] = {
    {"save", 0, 0, 2, 0, "where the camp saves: 0 as the site says, 1 and 2 the map's own"},
};
// clang-format on
const Nml::NumberTable kMapTable(FieldSite::kMapFolder, "", kMapNumbers);
const Nml::NumberTable kMapAngleTable(FieldSite::kMapFolder, "", Database::Site::kAngleNumbers);

// The map's own number, or the fallback when the map leaves it out; a value
// the declaration refuses is left out with one line naming the map.
template <class T>
T mapNumber(const Nml::Document& document, const Nml::NumberTable& table, const char* key, const char* path, T fallback)
{
    const Nml::Attribute* attribute = document.findAttribute(key);
    const char* text = attribute ? attribute->value(0) : nullptr;
    if (!text) {
        return fallback;
    }
    const Nml::NumberDeclaration& number = table.at(key);
    T value = fallback;
    const NumberProblem problem = readWithin(number.low, number.high, value, text);
    if (problem != NumberProblem::None) {
        gDebugStream << "FieldSite : " << describeNumberProblem(problem, key, number.low, number.high) << " \"" << text
                     << "\", left out ( " << path << " )" << Tarvik::endl;
    }
    return value;
}

} // namespace

FieldSite::FieldSite(PlayState& play)
    : mAngle(kStartAngle), mFixAngle(false), mSite(nullptr), mAngleOffset(0.0f), mMapEncounters(nullptr),
      mHasFileLinks(false), mSaveMode(0), mTransition(this), mPool(kPoolSize), mPlayer(nullptr), mCameraTarget(nullptr),
      mVerticalAngle(0), mStartScript(nullptr), mMapScript(nullptr), mEncounterTransition(nullptr), mFrame(0),
      mPlay(&play)
{
    // A game without common.txt simply has no common script.
    mCommonScript.loadFile(kCommonScriptPath, play.scriptHost());
    clear();
}

PlayModes::FieldSite* FieldSite::make(PlayState& play)
{
    return new FieldSite(play);
}

FieldSite::~FieldSite()
{
    clear();
}

void FieldSite::clear()
{
    delete mMapScript;
    mMapScript = nullptr;
    delete mStartScript;
    mStartScript = nullptr;
    delete mEncounterTransition;
    mEncounterTransition = nullptr;
    delete mMapEncounters;
    mMapEncounters = nullptr;

    mTerrain.clear();
    // Each symbol's destruction forgets the player and the camera's target
    // when they point at it.
    mSymbols.clear();
    mPool.releaseAll();
    mCollisions.clear();

    mFixAngle = false;
    mVerticalAngle = static_cast<int32_t>(pitchBase());
    mPlayer = nullptr;
    mFrame = 0;
    mMapScenes.clear();
    mAngleOffset = 0.0f;
}

float FieldSite::pitchBase() const
{
    // Held within a few turns, so that the vertical angle it starts takes it
    // as a whole number whatever the data's angles.
    return std::clamp(37.0f + (mSite ? mSite->angle : 0.0f) + mAngleOffset, -1440.0f, 1440.0f);
}

const EncounterTable* FieldSite::encounterTable() const
{
    if (mMapEncounters) {
        return mMapEncounters;
    }
    return mSite ? &mSite->encounter : nullptr;
}

const char* FieldSite::encounterScene() const
{
    const EncounterTable* table = encounterTable();
    return table ? table->scene.text() : "";
}

void FieldSite::requestMapChange(const Database::Site* site, const char* file, int32_t position)
{
    mTransition.request(site, file, position);
}

void FieldSite::requestDestinationChoice()
{
    mTransition.request(nullptr, "", 0);
}

void FieldSite::beginEncounter(PlayModes::Battle* battle)
{
    // One encounter at a time: a second one replaces the first with its
    // battle.
    delete mEncounterTransition;
    mEncounterTransition = new EncounterTransition(this, battle);
}

void FieldSite::placePlayerAt(int32_t number)
{
    const MapCell* cell = numberedCell(number);
    if (!cell) {
        // A party off the map would stand in a black void with nothing to
        // walk to: the map (cut short, damaged) or the position is wrong.
        const std::string message = std::string("FieldSite : no cell of the map ") + kMapFolder +
                                    (mMapFile.text() ? mMapFile.text() : "") + ".fmf carries the party's position " +
                                    std::to_string(number);
        Tarvik::dataRefused(__FILE__, __LINE__, message.c_str());
    }
    // A cell without ground cannot be walked off: the party would stand
    // there for ever, the map or the chip list being damaged.
    if (!cell->chip) {
        const std::string message = std::string("FieldSite : the cell (") + std::to_string(cell->x) + ", " +
                                    std::to_string(cell->y) + ") of the map " + kMapFolder +
                                    (mMapFile.text() ? mMapFile.text() : "") + ".fmf that carries the party's position " +
                                    std::to_string(number) + " has no chip of " + Database::MapPictures::kPath;
        Tarvik::dataRefused(__FILE__, __LINE__, message.c_str());
    }
    placePlayer(cell->x, cell->y);
}

void FieldSite::placePlayer(int32_t x, int32_t y)
{
    FieldSymbol* player = createSymbol(FieldSymbol::kPlayerName, kPlayerType, x, y, 0.0f);
    mPlayer = player;
    mCameraTarget = player;
    if (player && player->instance()) {
        player->instance()->turnToward(Tarvik::Math::Vector3(0.0f, 0.0f, 0.0f));
        player->instance()->updateWorld();
    }
}

void FieldSite::enterSite(const Database::Site& site)
{
    if (mSite) {
        requestMapChange(&site, site.file.text(), site.position);
    } else {
        loadSite(&site);
    }
}

void FieldSite::loadSite(const Database::Site* site)
{
    loadMap(site, site->file.text(), true);
    placePlayerAt(site->position);
    mPlay->variables().setString("BGM", site->BGM.text());
    if (Picture::Manager* pictures = Picture::Manager::instance()) {
        pictures->camera().snapNextChange();
    }
}

bool FieldSite::loadMap(const Database::Site* site, const char* file, bool withStart)
{
    clear();
    if (site != mSite) {
        mScene.clear();
        if (site && site->scene.length() > 0) {
            String scene;
            joined(scene, kSceneFolder, site->scene.text(), ".txt");
            mScene.load(scene.text());
        }
        mAngle = kStartAngle;
    }
    mSite = site;
    mMapFile.assign(file ? file : "");

    String path;
    joined(path, kMapFolder, mMapFile.text(), "");
    mTerrain.load(path.text());
    joined(path, kMapFolder, mMapFile.text(), ".txt");
    Nml::Document document;
    document.load(path.text());
    const bool read = document.childCount() > 0 || document.attributeCount() > 0;
    if (!read) {
        gDebugStream << "FieldSite : can't read the map document " << path.text() << Tarvik::endl;
    }

    // Bad data in the map's own records is reported with the map's document,
    // and so is what its scripts hold that the commands cannot read.
    DataContext::set(path.text(), -1);
    const ScriptLoad::DocumentScope scripts(path.text());
    if (const Nml::Element* encounter = document.findChild("encounter")) {
        mMapEncounters = new EncounterTable;
        mMapEncounters->read(*encounter);
    }
    // Without a "script" the map simply has an empty one: it ends at once
    // every frame and the player walks.
    mMapScript = new Script;
    if (const Nml::Element* script = document.findChild("script")) {
        mMapScript->load(*script, mPlay->scriptHost());
    } else if (read) {
        gDebugStream << "FieldSite : " << path.text() << " has no script" << Tarvik::endl;
    }
    Database::LinkList documentLinks;
    documentLinks.read(document, site);
    DataContext::clear();
    mLinks.clear();
    keepPlayableLinks(mLinks, documentLinks, path.text());
    const Database::MapPoint* point = Database::instance()->links().find(mMapFile.text());
    mFileLinks.clear();
    mHasFileLinks = point != nullptr;
    if (point) {
        keepPlayableLinks(mFileLinks, point->links, Database::LinkTable::kPath);
    }

    const int32_t scenes = document.attributeCount("scene");
    mMapScenes.setSize(scenes);
    for (int32_t i = 0; i < scenes; ++i) {
        mMapScenes.element(i)->load(document.findAttribute("scene", i)->value(0));
    }
    mAngleOffset = mapNumber(document, kMapAngleTable, "angle", path.text(), mAngleOffset);
    if (withStart) {
        mStartScript = new Script;
        if (const Nml::Element* start = document.findChild("start")) {
            mStartScript->load(*start, mPlay->scriptHost());
        } else if (read) {
            gDebugStream << "FieldSite : " << path.text() << " has no start" << Tarvik::endl;
        }
        if (point) {
            for (int32_t i = 0; i < point->containers.count(); ++i) {
                addContainer(point->containers.element(i));
            }
        }
    }
    mSaveMode = mapNumber(document, kMapTable, "save", path.text(), 0);
    mVerticalAngle = static_cast<int32_t>(pitchBase());
    return read;
}

bool FieldSite::mapExists(const char* file)
{
    String path;
    joined(path, kMapFolder, file ? file : "", "");
    return FmfFile::exists(path.text());
}

void FieldSite::keepPlayableLinks(Database::LinkList& into, const Database::LinkList& from, const char* origin) const
{
    LineBound lines;
    for (int32_t i = 0; i < from.count(); ++i) {
        const Database::Link& link = *from.at(i);
        const char* file = link.file.text() ? link.file.text() : "";
        // An empty file is an exit to the destination choice.
        if (file[0] != '\0' && !mapExists(file)) {
            if (lines.admit()) {
                gDebugStream << "FieldSite : the link of cell " << std::to_string(link.number) << " in " << origin
                             << " leads to the map " << file << ", which does not exist; it is skipped"
                             << Tarvik::endl;
            }
            continue;
        }
        into.add(link.number, file, link.destination, link.site);
    }
    const std::string rest = lines.finish("FieldSite", origin);
    if (!rest.empty()) {
        gDebugStream << rest << Tarvik::endl;
    }
}

void FieldSite::resume()
{
    if (Picture::Manager* pictures = Picture::Manager::instance()) {
        pictures->fadeTo(0);
        pictures->camera().snapNextChange();
    }
    if (BGM* music = BGM::instance()) {
        music->play(mPlay->variables().stringValue("BGM"));
    }
    if (mPlay->variables().integerValue("energy") > 0) {
        mPlay->party().refillEP();
    }
}

int32_t FieldSite::update()
{
    // Drawing times count frames; a very long stay stops the clock rather
    // than wrapping it.
    if (mFrame < INT32_MAX) {
        ++mFrame;
    }
    draw();
    if (!mTransition.step()) {
        return 0;
    }
    if (mEncounterTransition) {
        if (mEncounterTransition->step()) {
            delete mEncounterTransition;
            mEncounterTransition = nullptr;
        }
        return 0;
    }
    if (!mCameraTarget) {
        mCameraTarget = mPlayer;
    }
    aimCamera();
    runScripts();
    mCollisions.clear();
    moveSymbols();
    removeVanishedSymbols();
    mPool.update(0);
    return 0;
}

void FieldSite::aimCamera()
{
    Picture::Manager* pictures = Picture::Manager::instance();
    if (!pictures) {
        return;
    }
    Picture::Camera& camera = pictures->camera();
    if (mCameraTarget && mCameraTarget->instance()) {
        Tarvik::Math::Vector3 target = mCameraTarget->instance()->worldPosition();
        target.z += kCameraLift;
        camera.target.setTarget(target);
    }
    camera.azimuth.setTarget(yaw());
    camera.elevation.setTarget(static_cast<float>(mVerticalAngle));
    camera.fieldOfViewScale.setTarget(kFieldOfViewScale);
    camera.perspective.setTarget(kZoom);
}

void FieldSite::runScripts()
{
    ScriptHost::PlayState& host = mPlay->scriptHost();
    if (mStartScript) {
        if (mStartScript->runEvent(host) != Script::kRunning) {
            delete mStartScript;
            mStartScript = nullptr;
        }
        return;
    }
    if (mMapScript && mMapScript->runEvent(host) == Script::kRunning) {
        return;
    }
    if (mCommonScript.runEvent(host) == Script::kRunning) {
        return;
    }
    if (openTouchedSymbols()) {
        return;
    }
    followLink();
    if (!mTransition.isPending()) {
        mTransition.noteStoodFree();
    }
    updatePlayer();
}

void FieldSite::followLink()
{
    const int32_t number = mPlayer ? mPlayer->cellNumber() : -1;
    // An unnumbered cell, or a player on the way between two cells.
    if (number < 0) {
        return;
    }
    const Database::Site* site = nullptr;
    const char* file = nullptr;
    int32_t position = 0;
    // A match gives the file (empty for an exit); none leaves it null.
    mLinks.find(number, site, file, position);
    if (!file && mHasFileLinks) {
        mFileLinks.find(number, site, file, position);
    }
    if (!file) {
        return;
    }
    if (file[0] == '\0') {
        requestDestinationChoice();
        return;
    }
    // A passage into a site the database does not know stays in this one,
    // so the field never runs without a site record.
    if (!site) {
        gDebugStream << "FieldSite : the link to " << file << " names no known site; it stays in this one"
                     << Tarvik::endl;
        site = mSite;
    }
    requestMapChange(site, file, position);
}

void FieldSite::draw()
{
    Picture::Manager* pictures = Picture::Manager::instance();
    if (!pictures) {
        return;
    }
    if (mPlayer && mPlayer->instance() && Configuration::instance().omit.value() == 0 && mSite && mSite->spot) {
        Tarvik::Math::Vector3 spot = mPlayer->instance()->worldPosition();
        spot.z += kCameraLift;
        Picture::Light& light = pictures->light(kSpotLight);
        light.setPosition(spot);
        light.setColor(Tarvik::Math::Vector3(1.0f, 1.0f, 1.0f));
        light.setTargetLevel(0.5f);
    }
    const Picture::DrawState state;
    const float time = static_cast<float>(mFrame);
    mScene.draw(state, time);
    for (int32_t i = 0; i < mMapScenes.count(); ++i) {
        mMapScenes.element(i)->draw(state, time);
    }
    mTerrain.draw(time);
    mPool.draw();
}
