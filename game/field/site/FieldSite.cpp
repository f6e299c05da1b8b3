#include "field/site/FieldSite.h"

#include "field/site/EncounterTransition.h"
#include "flow/play/PlayState.h"
#include "foundation/database/EncounterTable.h"
#include "foundation/database/Site.h"
#include "picture/instance/Instance.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstdint>
#include <string>

FieldSite::FieldSite(PlayState& play)
    : mAngle(kStartAngle), mFixAngle(false), mSite(nullptr), mAngleOffset(0.0f), mMapEncounters(nullptr),
      mFileLinks(nullptr), mSaveMode(0), mTransition(this), mPool(kPoolSize), mPlayer(nullptr), mCameraTarget(nullptr),
      mVerticalAngle(0), mStartScript(nullptr), mMapScript(nullptr), mEncounterTransition(nullptr), mFrame(0),
      mPlay(&play)
{
    // A game without common.txt simply has no common script.
    mCommonScript.loadFile(kCommonScriptPath, play.scriptHost());
    clear();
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
    return 37.0f + (mSite ? mSite->angle : 0.0f) + mAngleOffset;
}

const EncounterTable* FieldSite::encounterTable() const
{
    if (mMapEncounters) {
        return mMapEncounters;
    }
    return mSite ? &mSite->encounter : nullptr;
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
    const MapCell* cell = mTerrain.findCell(number);
    if (!cell) {
        gDebugStream << "FieldSite : no cell carries the player's position " << std::to_string(number) << Tarvik::endl;
        return;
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

// The map side of the site (the map document, the frame, resuming) comes
// with the field's map work; until then loading a map reads its terrain
// alone and says in the log what it left out.

bool FieldSite::loadMap(const Database::Site* site, const char* file, bool)
{
    clear();
    mSite = site;
    mMapFile.assign(file ? file : "");
    String full(static_cast<int32_t>(sizeof("src/data/map/")) + mMapFile.length());
    full.assign(kMapFolder);
    full.append(mMapFile.text() ? mMapFile.text() : "");
    mTerrain.load(full.text());
    gDebugStream << "FieldSite : the map document is not read in this game yet (" << full.text() << ")" << Tarvik::endl;
    mVerticalAngle = static_cast<int32_t>(pitchBase());
    return mTerrain.width() > 0;
}

void FieldSite::enterSite(const Database::Site& site)
{
    gDebugStream << "FieldSite : entering a site is not in this game yet (" << site.name.text() << ")" << Tarvik::endl;
}

void FieldSite::resume()
{
}

int32_t FieldSite::update()
{
    // Drawing times count frames; a very long stay stops the clock rather
    // than wrapping it.
    if (mFrame < INT32_MAX) {
        ++mFrame;
    }
    return 0;
}
