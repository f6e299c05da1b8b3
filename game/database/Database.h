#pragma once

#include "foundation/containers/AutoPtr.h"

#include <cstdint>

// All game data read from the data documents, loaded at once by create and
// unchanged afterwards (but for the lazily loaded pictures, the character
// symbol types made on demand and the named functions the variable store
// adds). Records are addressed by pointer for the program's life.
//
// The record and table types are declared here and defined in headers of
// their own under database/.
class Database {
public:
    class State;
    class StateTable;
    class Power;
    class Ability;
    class AbilityTable;
    class Tool;
    class ToolTable;
    class StateAddition;
    class StateAdditionList;
    class Attack;
    class Defense;
    class PassiveList;
    class AutoTrigger;
    class AutoAbility;
    class AutoAbilityList;
    class FunctionTable;
    class UnitPicture;
    class UnitPictureTable;
    class StatusPair;
    class ShellAbility;
    class Shell;
    class ShellTable;
    class Behaviour;
    class Enemy;
    class EnemyTable;
    class Race;
    class RaceTable;
    class Site;
    class SiteTable;
    class Link;
    class LinkList;
    class Container;
    class MapPoint;
    class LinkTable;
    class Symbol;
    class SymbolTable;
    class LazyTexture;
    class LazyPicture;
    class Wall;
    class Chip;
    class MapObject;
    class MapPictures;
    class BattlePictures;

    // Does nothing when the instance exists. The term table, the faces and
    // the GUI pictures must exist already.
    static void create();
    // Null before create and after destroy.
    static Database* instance();
    static void destroy();
    // A number no other database of the program's run has had: what another
    // layer derives from the database and keeps is kept with it, so that it
    // is never taken for the next database's.
    uint32_t serial() const { return mSerial; }

    UnitPictureTable& unitPictures() const { return *mUnitPictures; }
    StateTable& states() const { return *mStates; }
    AbilityTable& abilities() const { return *mAbilities; }
    ToolTable& tools() const { return *mTools; }
    ShellTable& shells() const { return *mShells; }
    EnemyTable& enemies() const { return *mEnemies; }
    RaceTable& races() const { return *mRaces; }
    SiteTable& sites() const { return *mSites; }
    LinkTable& links() const { return *mLinks; }
    FunctionTable& functions() const { return *mFunctions; }
    SymbolTable& symbols() const { return *mSymbols; }
    MapPictures& mapPictures() const { return *mMapPictures; }
    BattlePictures& battlePictures() const { return *mBattlePictures; }

    // The unit picture entry of that name, or null.
    const UnitPicture* unitPicture(const char* name) const;
    // Clears every unit picture loaded during a battle; the battle calls
    // this when it ends.
    void releaseUnitPictures() const;

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

private:
    // Loads the tables that need no instance: unit pictures, states, symbols,
    // map pictures and the battle picture set.
    Database();
    ~Database();
    // The tables whose loaders reach earlier tables through instance.
    void loadRemaining();

    uint32_t mSerial;
    // Construction order; destruction runs in reverse.
    AutoPtr<UnitPictureTable> mUnitPictures;
    AutoPtr<StateTable> mStates;
    AutoPtr<AbilityTable> mAbilities;
    AutoPtr<ToolTable> mTools;
    AutoPtr<ShellTable> mShells;
    AutoPtr<EnemyTable> mEnemies;
    AutoPtr<RaceTable> mRaces;
    AutoPtr<SiteTable> mSites;
    AutoPtr<LinkTable> mLinks;
    AutoPtr<FunctionTable> mFunctions;
    AutoPtr<SymbolTable> mSymbols;
    AutoPtr<MapPictures> mMapPictures;
    AutoPtr<BattlePictures> mBattlePictures;
};
