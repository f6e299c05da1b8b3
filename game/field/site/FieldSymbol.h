#pragma once

#include "database/Database.h"
#include "field/site/MotionCommand.h"
#include "field/site/SymbolMotion.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include <cstdint>

class FieldSite;

namespace Nml {
class Element;
}
namespace Picture {
class Instance;
}

// Something that stands or moves on a field map: the player, people,
// monsters shown on the map, chests and doors. It sits on one cell, shows a
// model instance of the site's pool and walks a cyclic queue of motion
// commands: after the last it starts again from the first, so a patrol is
// written once, and "delete" drops what has been carried out. A symbol
// holding a tool, money or a key is a chest or a door, opened when the
// player bumps into it. Owned by the site's symbol list.
class FieldSymbol {
public:
    static constexpr const char* kPlayerName = "player";
    static constexpr const char* kStandModel = "stand";
    static constexpr const char* kWalkModel = "walk";
    static constexpr const char* kDestroyModel = "destroy";
    static constexpr const char* kSystemKey = "システムキー";
    static constexpr const char* kOpenerName = "ロウネ";
    static constexpr const char* kClosedText = "扉は閉ざされている";
    // After a chest's text when the bag holds all it can of the chest's tool.
    static constexpr const char* kNoRoomText = "でも、これ以上は持てない……";

    // A symbol of the site on cell (0, 0) without a type or an instance.
    explicit FieldSymbol(FieldSite* site);
    // The instance plays "destroy" (or goes at once without one), and the
    // site forgets every pointer it holds to this symbol.
    ~FieldSymbol();
    FieldSymbol(const FieldSymbol&) = delete;
    FieldSymbol& operator=(const FieldSymbol&) = delete;

    void addCommand(const char* name, int32_t time, int32_t p0, int32_t p1, int32_t p2, int32_t p3);
    void addMove(int32_t time, int32_t dx, int32_t dy);
    void addDelete();
    bool hasCommands() const { return mCommands.count() > 0; }

    // A new instance of the type's animation of that name, replacing the
    // current one; the type is the database's of that name (a character
    // type is made for a name it does not list).
    void setModel(const char* typeName, const char* modelName);
    // About the vertical axis, toward the other symbol's instance.
    void turnToward(const FieldSymbol& other);

    // The cell's number when the symbol stands still or has just arrived,
    // else -1.
    int32_t cellNumber() const;
    // The cell's number on the frame the symbol arrives, else -1.
    int32_t arrivedCellNumber() const;
    // The quarter turns of the symbol's facing: the quadrant of its yaw,
    // taken within its turn as it is saved, + 45 degrees, so that each quarter
    // of the circle faces one side; a step ahead and the cells it covers turn by it.
    int32_t facingQuarters() const;
    bool isSolid() const;
    // Holds a tool, money or a key.
    bool isContainer() const { return mTool || mMoney != 0 || mKey; }

    // Opens a chest (its contents go to the bag and "score") or a door
    // (when the key is at hand); the talk window says what happened.
    void open();
    // One frame of the motion: reads commands, moves the instance, lights
    // it from the terrain.
    void update();

    // One "symbol" element of the field's save.
    void save(Nml::Element& element) const;
    // A save is outside input: a tool or key the database lacks, a cell
    // outside the map, a cursor outside the queue, a step or wait that
    // cannot run, or a type name that is no listed or character type
    // refuses the element with the reason in problem, and false.
    bool load(const Nml::Element& element, String& problem);

    const List<MotionCommand>& commands() const { return mCommands; }
    int32_t cursor() const { return mCursor; }
    Picture::Instance* instance() const { return mInstance; }
    SymbolMotion& motion() { return mMotion; }
    const SymbolMotion& motion() const { return mMotion; }
    int32_t x() const { return mX; }
    int32_t y() const { return mY; }
    // Puts the symbol on a cell without moving its instance.
    void setCell(int32_t x, int32_t y)
    {
        mX = x;
        mY = y;
    }
    const Database::Symbol* type() const { return mType; }
    const String& name() const { return mName; }
    void setName(const char* name) { mName.assign(name); }
    const String& model() const { return mModel; }
    const Database::Tool* tool() const { return mTool; }
    int32_t money() const { return mMoney; }
    const Database::Tool* key() const { return mKey; }
    void setContents(const Database::Tool* tool, int32_t money) { mTool = tool, mMoney = money; }
    void setKey(const Database::Tool* key) { mKey = key; }
    bool isVanishing() const { return mVanish; }
    FieldSite* site() const { return mSite; }

private:
    // Reads the queue from the cursor; at most one command other than
    // "delete" is carried out.
    void readCommands();
    // The step of one command toward a cell (a jump or a walk).
    void stepTo(const MotionCommand& command, int32_t targetX, int32_t targetY, bool jumping);
    // One cell toward the player, as "chase" asks.
    void chaseStep(int32_t& dx, int32_t& dy) const;
    // The instance stands on the centre of the symbol's cell.
    void placeInstance();
    void releaseInstance();

    List<MotionCommand> mCommands;
    int32_t mCursor = 0;
    Picture::Instance* mInstance = nullptr;
    SymbolMotion mMotion;
    int32_t mX = 0;
    int32_t mY = 0;
    Database::Symbol* mType = nullptr;
    String mName;
    String mModel;
    const Database::Tool* mTool = nullptr;
    int32_t mMoney = 0;
    const Database::Tool* mKey = nullptr;
    bool mVanish = false;
    FieldSite* mSite;
};

// A bump of the previous frame's moves: the symbol that tried to step onto
// a cell and the one it found there.
class CollisionPair {
public:
    CollisionPair() = default;
    CollisionPair(const CollisionPair&) = delete;
    CollisionPair& operator=(const CollisionPair&) = delete;

    String mover;
    String other;
};
