#pragma once

#include "database/Database.h"
#include "database/Link.h"
#include "field/site/FieldPlayer.h"
#include "field/site/FieldSymbol.h"
#include "field/site/MapTransition.h"
#include "flow/play/PlayModes.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"
#include "picture/instance/InstancePool.h"
#include "picture/scene/SceneSet.h"
#include "script/Script.h"
#include "terrain/MapTerrain.h"

#include <cstdint>

class EncounterTable;
class EncounterTransition;
class PlayState;

namespace Nml {
class Element;
class NumberCheck;
class NumberTable;
} // namespace Nml

// The field mode of the game: the map the party walks on, with its terrain,
// scenes, symbols (the player, people, chests, doors), scripts, links to
// other maps and encounter table. The play state owns one and runs its
// update whenever no battle, camp menu or destination choice exists. The
// site runs the map's scripts one step per frame, moves the symbols, follows
// the player with the camera, reads the player's input, opens chests and
// doors on contact, follows links, fades between maps and plays the
// encounter transition before it hands a battle to the play state.
// Main thread only.
class FieldSite : public PlayModes::FieldSite {
public:
    static constexpr const char* kMapFolder = "src/data/map/";
    static constexpr const char* kSceneFolder = "src/picture/scene/";
    static constexpr const char* kCommonScriptPath = "src/data/map/common.txt";
    static constexpr const char* kPlayerType = "ロウネ";
    static constexpr const char* kContainerType = "宝箱";
    static constexpr const char* kDoorType = "扉";
    static constexpr const char* kBigDoorType = "扉大";
    static constexpr const char* kContainerFlagPrefix = "Container_";
    static constexpr int32_t kPoolSize = 1024;
    // Camera direction after construction and on entering another site.
    static constexpr int32_t kStartAngle = 6;
    // The camera's steps in one turn.
    static constexpr int32_t kAngleSteps = 12;
    // The field camera: its target stands 32 units above the followed
    // symbol, and it looks from 30000 / 30 units away.
    static constexpr float kCameraLift = 32.0f;
    static constexpr float kFieldOfViewScale = 1.5f;
    static constexpr float kZoom = 30.0f;
    // The picture manager's light that follows the player on "spot" sites.
    static constexpr int32_t kSpotLight = 2;

    // Empty lists and map, the pool of 1024 instances, the common script
    // loaded with the play state, angle 6; then clear.
    explicit FieldSite(PlayState& play);
    // The play state's field-site maker (PlayModes::setFieldSiteMaker).
    static PlayModes::FieldSite* make(PlayState& play);
    // Clear, then every member in reverse order.
    ~FieldSite() override;
    FieldSite(const FieldSite&) = delete;
    FieldSite& operator=(const FieldSite&) = delete;

    // Empties the map: scripts, the encounter transition (with a battle it
    // still holds), the map's encounter table, the terrain, every symbol and
    // instance, the collisions. Angle, scene, links, site and map file stay.
    void clear();

    // --- maps and transitions ---

    // With a site loaded, a faded change to the site's file and position;
    // otherwise loadSite at once.
    void enterSite(const Database::Site& site) override;
    // loadMap with the start, the player on the site's position, the string
    // variable "BGM" set to the site's music, the camera snapped.
    void loadSite(const Database::Site* site);
    // Clears, then loads "src/data/map/" + file (terrain and document); the
    // start script and the database's containers only with withStart.
    // False when the map document could not be read.
    bool loadMap(const Database::Site* site, const char* file, bool withStart);
    void requestMapChange(const Database::Site* site, const char* file, int32_t position);
    // A change without a file: the destination choice once faded.
    void requestDestinationChoice();
    // Fade in, camera snap, the music of "BGM", EP refilled while "energy"
    // is above 0.
    void resume() override;
    // Takes the battle over and plays the encounter transition before it
    // goes to the play state.
    void beginEncounter(PlayModes::Battle* battle) override;
    const char* encounterScene() const override;
    // One frame; always 0.
    int32_t update() override;
    // Site scene, map scenes, terrain and instances at the site's frame,
    // with the player's spot light.
    void draw();
    // The player's input, the encounter roll on arrival, camera rotation,
    // the camp menu and the compass.
    void updatePlayer();
    // The same with the buttons already read.
    void updatePlayer(const FieldPlayer::Input& input);
    // The player of type "ロウネ" on the cell carrying the number (or at
    // (x, y)), the camera's target, turned toward the map's centre. A
    // number that no cell carries stops the program, naming the map.
    void placePlayerAt(int32_t number);
    void placePlayer(int32_t x, int32_t y);

    // The "field" save element. Loading reloads the map without its start
    // and refuses a damaged element cleanly, with the reason in problem.
    void save(Nml::Element& element) const override;
    bool load(const Nml::Element& element, String& problem) override;
    // Every number of a saved "field" through the check, against the bounds
    // load keeps, without its map: the play state's check of a listed save.
    static void checkSaved(const Nml::Element& element, Nml::NumberCheck& check);

    // The map's own encounter table when it has one, else the site's; null
    // without a site.
    const EncounterTable* encounterTable() const;
    const Database::Site* siteRecord() const override { return mSite; }
    // 37 + the site's "angle" + the map's "angle".
    float pitchBase() const;

    // --- symbols ---

    // A new symbol at the end of the list on cell (x, y), of the type's
    // "stand" animation, turned to angle degrees; null outside the map, and
    // null (logged) when the pool has no free instance, rather than taking
    // over the instance of another symbol.
    FieldSymbol* createSymbol(const char* name, const char* type, int32_t x, int32_t y, float angle);
    // At the cell carrying the number; null when no cell carries it. A
    // symbol that would stand in the party or a solid symbol goes to the
    // nearest free cell it could walk to, with a log line.
    FieldSymbol* createSymbolAt(const char* name, const char* type, int32_t number, float angle);
    // Whether a symbol of the type (null for none), made on a cell another
    // body holds, stays there: a door or a chest stands where its data puts
    // it, and a symbol that lets others through is drawn in no one.
    static bool staysWhereMade(const Database::Symbol* type, const char* typeName);
    // The first cell carrying the number; null when none does, and for a
    // negative number, which every unnumbered cell reads as.
    const MapCell* numberedCell(int32_t number) const;
    // The first symbol of that name, or null.
    FieldSymbol* findSymbol(const char* name);
    const FieldSymbol* findSymbol(const char* name) const override;
    // Deletes the first symbol of that name; nothing when there is none.
    void destroySymbol(const char* name);
    // A chest of the container unless its condition is 0 or its flag says
    // it was opened before.
    void addContainer(const Database::Container* container);
    // The first symbol whose footprint covers the cell, or null.
    FieldSymbol* symbolAt(int32_t x, int32_t y) const;
    bool covers(const FieldSymbol& symbol, int32_t x, int32_t y) const;
    // Whether the symbol may step onto the cell.
    bool canEnter(const FieldSymbol& symbol, int32_t x, int32_t y, bool jumping) const;
    // A bump of the previous frame's moves.
    bool isTouching(const char* mover, const char* other) const override;
    // The named symbol has just arrived on the cell carrying the number
    // (-1: on no numbered cell). False when no symbol has the name.
    bool isStepping(const char* name, int32_t number) const override;
    // The named symbol stands still, or has just arrived, on the cell
    // carrying the number. False when no symbol has the name.
    bool isStandingOn(const char* name, int32_t number) const override;
    void addCollision(const char* mover, const char* other);
    // The update's symbol steps: every symbol's motion in list order, then
    // the removal of those that vanish.
    void moveSymbols();
    void removeVanishedSymbols();
    // Opens every chest and door the player bumped into in the previous
    // frame's moves, in list order; true when one was opened.
    bool openTouchedSymbols();
    // A symbol going away: whatever pointed at it (the player, the camera's
    // target) forgets it. Called by the symbol's destruction.
    void forgetSymbol(const FieldSymbol* symbol);

    // --- what the commands, the player input and the tests reach ---

    PlayState& playState() const { return *mPlay; }
    const List<FieldSymbol>& symbols() const { return mSymbols; }
    void clearCollisions() { mCollisions.clear(); }
    // The camera's direction in steps of 30 degrees, held within one turn,
    // 0 to kAngleSteps - 1.
    int32_t angle() const { return mAngle; }
    // Camera yaw in degrees: 45 + 30 x angle.
    float yaw() const { return 45.0f + 30.0f * static_cast<float>(mAngle); }
    // Takes the angle within one turn; the camera, easing towards the yaw,
    // moves on as it would have towards the angle as given.
    void setAngle(int32_t angle);
    static int32_t wrappedAngle(int32_t angle);
    bool isAngleFixed() const { return mFixAngle; }
    void setFixAngle(bool fixed) { mFixAngle = fixed; }
    const String& mapFile() const { return mMapFile; }
    MapTerrain& terrain() { return mTerrain; }
    const MapTerrain& terrain() const { return mTerrain; }
    SceneSet& scene() { return mScene; }
    const Array2D<SceneSet>& mapScenes() const { return mMapScenes; }
    float angleOffset() const { return mAngleOffset; }
    const Database::LinkList& links() const { return mLinks; }
    // The database's links of this map file that lead somewhere, or null
    // when the database names none for it.
    const Database::LinkList* fileLinks() const { return mHasFileLinks ? &mFileLinks : nullptr; }
    // Whether a map change to the file can load it: its field map
    // "src/data/map/" + file + ".fmf" is in one of the file sources. Links,
    // changeMap and the data check follow this one rule.
    static bool mapExists(const char* file);
    int32_t saveMode() const { return mSaveMode; }
    MapTransition& transition() { return mTransition; }
    Picture::InstancePool& pool() { return mPool; }
    FieldSymbol* player() const { return mPlayer; }
    // Null means the player.
    FieldSymbol* cameraTarget() const { return mCameraTarget; }
    void setCameraTarget(FieldSymbol* target) { mCameraTarget = target; }
    int32_t verticalAngle() const { return mVerticalAngle; }
    void setVerticalAngle(int32_t degrees) { mVerticalAngle = degrees; }
    Script& commonScript() { return mCommonScript; }
    Script* startScript() const { return mStartScript; }
    Script* mapScript() const { return mMapScript; }
    EncounterTransition* encounterTransition() const { return mEncounterTransition; }
    int32_t frame() const { return mFrame; }

private:
    // The update's steps: the camera's targets for the frame; the start
    // script alone, or the map and common scripts and, once both are idle,
    // chests and doors, the link underfoot and the player's input; the link
    // of the player's cell.
    void aimCamera();
    // Appends the links of from whose map exists to into; the others are
    // logged with where they were read.
    void keepPlayableLinks(Database::LinkList& into, const Database::LinkList& from, const char* origin) const;
    void runScripts();
    void followLink();
    // The player input's steps: the roll on arrival (true when a battle
    // began), the camp menu, the compass.
    bool rollEncounter();
    void openCampMenu();
    void drawCompass() const;
    // A solid symbol, neither a door nor a chest, just made on the cell
    // carrying the number, moved off the bodies it would stand in
    // (createSymbolAt).
    void standClear(FieldSymbol& symbol, int32_t number);
    // The first body but except, the party or a solid symbol, whose
    // footprint covers the cell.
    const FieldSymbol* bodyAt(int32_t x, int32_t y, const FieldSymbol& except) const;
    // A cell any body may stand on, whatever its height.
    bool isGround(int32_t x, int32_t y) const;

    List<FieldSymbol> mSymbols;
    List<CollisionPair> mCollisions;
    int32_t mAngle;
    bool mFixAngle;
    String mMapFile;
    const Database::Site* mSite;
    MapTerrain mTerrain;
    SceneSet mScene;
    Array2D<SceneSet> mMapScenes;
    float mAngleOffset;
    EncounterTable* mMapEncounters;
    // The map document's links, read into the database's own link records,
    // and the database's links of the map file; each without the links whose
    // map does not exist, which are logged when the map loads.
    Database::LinkList mLinks;
    Database::LinkList mFileLinks;
    bool mHasFileLinks;
    int32_t mSaveMode;
    MapTransition mTransition;
    Picture::InstancePool mPool;
    FieldSymbol* mPlayer;
    FieldSymbol* mCameraTarget;
    int32_t mVerticalAngle;
    Script mCommonScript;
    Script* mStartScript;
    Script* mMapScript;
    EncounterTransition* mEncounterTransition;
    int32_t mFrame;
    PlayState* mPlay;
};
