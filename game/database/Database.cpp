/*
 * Owns the single database and fixes the order in which its tables are built, loaded and
 * destroyed. Loading has two stages: the constructor loads the tables that stand alone, then
 * loadRemaining loads those that look records up through instance.
 */
#include "database/Database.h"

#include "database/AbilityTable.h"
#include "database/BattlePictures.h"
#include "database/EnemyTable.h"
#include "database/FunctionTable.h"
#include "database/LinkTable.h"
#include "database/MapPictures.h"
#include "database/RaceTable.h"
#include "database/ShellTable.h"
#include "database/SiteTable.h"
#include "database/StateTable.h"
#include "database/SymbolTable.h"
#include "database/ToolTable.h"
#include "database/UnitPictureTable.h"

namespace {

Database* gDatabase = nullptr;
// Kept outside the object so that it survives destroy: the first database gets 1, the next 2.
uint32_t gLastSerial = 0;

} // namespace

void Database::create()
{
    if (gDatabase) {
        return;
    }
    // The pointer is set only once the constructor has returned, so a loader called there would
    // still get null from instance. Loaders that need it must go into loadRemaining.
    gDatabase = new Database();
    gDatabase->loadRemaining();
}

Database* Database::instance()
{
    return gDatabase;
}

void Database::destroy()
{
    // The pointer is cleared after the destructor has run, which lets a later create build a new
    // database.
    delete gDatabase;
    gDatabase = nullptr;
}

Database::Database() : mSerial(++gLastSerial)
{
    mUnitPictures.reset(new UnitPictureTable());
    mUnitPictures->load();
    mStates.reset(new StateTable());
    mStates->load();
    mAbilities.reset(new AbilityTable());
    mTools.reset(new ToolTable());
    mShells.reset(new ShellTable());
    mEnemies.reset(new EnemyTable());
    mRaces.reset(new RaceTable());
    mSites.reset(new SiteTable());
    mLinks.reset(new LinkTable());
    mFunctions.reset(new FunctionTable());
    mSymbols.reset(new SymbolTable());
    mSymbols->load();
    mMapPictures.reset(new MapPictures());
    mMapPictures->load();
    mBattlePictures.reset(new BattlePictures());
    mBattlePictures->load();
}

Database::~Database()
{
    // Reverse order of construction, as the members would go by themselves,
    // spelt out because later tables point into earlier ones.
    mBattlePictures.reset();
    mMapPictures.reset();
    mSymbols.reset();
    mFunctions.reset();
    mLinks.reset();
    mSites.reset();
    mRaces.reset();
    mEnemies.reset();
    mShells.reset();
    mTools.reset();
    mAbilities.reset();
    mStates.reset();
    mUnitPictures.reset();
}

void Database::loadRemaining()
{
    // Each loader looks names up in the tables loaded before it.
    mAbilities->load();
    // A loader moved ahead of a table it searches would find that table still unfilled.
    mTools->load();
    mShells->load();
    mEnemies->load();
    mRaces->load();
    mSites->load();
    mLinks->load(*mSites);
}

const Database::UnitPicture* Database::unitPicture(const char* name) const
{
    return mUnitPictures->find(name);
}

void Database::releaseUnitPictures() const
{
    mUnitPictures->release();
}
