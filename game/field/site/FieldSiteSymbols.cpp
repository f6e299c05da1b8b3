// The site's symbols: creation, lookup and removal, the chests of the map,
// the footprints, walkability and the bumps of the previous frame's moves.
#include "field/site/FieldSite.h"

#include "database/Container.h"
#include "database/Symbol.h"
#include "flow/play/PlayState.h"
#include "picture/instance/Instance.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/DebugStream.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <cstring>

namespace {

// The cells a symbol covers: its type's collision offsets turned by its
// facing, or its own cell alone.
int32_t footprintSize(const FieldSymbol& symbol)
{
    // A symbol without a type counts as one cell, and footprintOffset() leaves its offset at (0,
    // 0); the two are meant to be used together, with k below this size.
    return symbol.type() ? symbol.type()->collisionX.count() : 1;
}

void footprintOffset(const FieldSymbol& symbol, int32_t k, int32_t& ox, int32_t& oy)
{
    ox = 0;
    oy = 0;
    // collisionX and collisionY are read as parallel lists under one index, so each x offset needs
    // its y offset.
    if (const Database::Symbol* type = symbol.type()) {
        GameMath::rotateQuarterTurns(ox, oy, *type->collisionX.element(k), *type->collisionY.element(k),
                                     symbol.facingQuarters());
    }
}

// A walk's step between two heights: at most a step of 2 up or down.
// Heights are clamped when a map loads, but their difference is squared:
// 64 bits keep it from wrapping.
bool isStepHeight(int32_t from, int32_t to)
{
    const int64_t difference = int64_t(from) - to;
    // Squaring makes the test the same up and down: heights 3 and 5 give 4 and pass, 3 and 6 give
    // 9 and do not.
    return difference * difference <= 4;
}

} // namespace

FieldSymbol* FieldSite::createSymbol(const char* name, const char* type, int32_t x, int32_t y, float angle)
{
    const MapCell* cell = mTerrain.cell(x, y);
    if (!cell) {
        gDebugStream << "FieldSite : the symbol " << (name ? name : "") << " lies outside the map at "
                     << std::to_string(x) << "," << std::to_string(y) << Tarvik::endl;
        return nullptr;
    }
    // This has to come before the symbol is made: setModel() and the lines after it use the new
    // instance without a null test.
    if (mPool.isFull()) {
        gDebugStream << "FieldSite : no free instance for the symbol " << (name ? name : "")
                     << "; it is not created" << Tarvik::endl;
        return nullptr;
    }
    FieldSymbol* symbol = new FieldSymbol(this);
    // The list owns the symbol from here on; callers get a borrowed pointer that ends with its
    // removal.
    mSymbols.add(symbol);
    symbol->setName(name ? name : "");
    symbol->setCell(x, y);
    // A fresh motion has run its step; let that step be one onto the cell,
    // so that a symbol waiting before it ever moved waits where it stands.
    SymbolMotion& motion = symbol->motion();
    motion.startX = motion.goalX = x;
    motion.startY = motion.goalY = y;
    symbol->setModel(type ? type : "", FieldSymbol::kStandModel);
    Picture::Instance* instance = symbol->instance();
    // The first setModel() has no earlier instance to copy a placement from, so the angle and
    // position are written after it. The angle also decides facingQuarters(), and with it the
    // footprint.
    instance->rotation.z.setValue(angle);
    instance->position.setValue(cell->centre());
    instance->updateWorld();
    return symbol;
}

const MapCell* FieldSite::numberedCell(int32_t number) const
{
    return number < 0 ? nullptr : const_cast<MapTerrain&>(mTerrain).findCell(number);
}

// Tells whether a new symbol keeps its cell even when another body already covers it.
bool FieldSite::staysWhereMade(const Database::Symbol* type, const char* typeName)
{
    // Without a reaction the symbol is not solid and may share a cell.
    if (!type || !type->reaction) {
        return true;
    }
    for (const char* fixed : {kContainerType, kDoorType, kBigDoorType}) {
        if (typeName && std::strcmp(typeName, fixed) == 0) {
            return true;
        }
    }
    return false;
}

// The symbol returned may stand on another cell than the numbered one, so read its x() and y()
// instead of assuming the number. Null comes back for an unknown number as well as for a full
// pool.
FieldSymbol* FieldSite::createSymbolAt(const char* name, const char* type, int32_t number, float angle)
{
    const MapCell* cell = numberedCell(number);
    if (!cell) {
        gDebugStream << "FieldSite : no cell carries the number " << std::to_string(number) << " of the symbol "
                     << (name ? name : "") << Tarvik::endl;
        return nullptr;
    }
    FieldSymbol* symbol = createSymbol(name, type, cell->x, cell->y, angle);
    // The type is resolved by setModel() inside createSymbol(), so this question can only be asked
    // afterwards.
    if (symbol && !staysWhereMade(symbol->type(), type)) {
        standClear(*symbol, number);
    }
    return symbol;
}

// The offsets are turned anew on each call, so a symbol that turns covers other cells without
// moving. Its own cell counts only if (0, 0) is among the type's offsets; a type with an empty
// offset list covers nothing.
bool FieldSite::covers(const FieldSymbol& symbol, int32_t x, int32_t y) const
{
    for (int32_t k = 0; k < footprintSize(symbol); ++k) {
        int32_t ox = 0;
        int32_t oy = 0;
        footprintOffset(symbol, k, ox, oy);
        if (symbol.x() + ox == x && symbol.y() + oy == y) {
            return true;
        }
    }
    return false;
}

// The player counts as a body even when its type has no reaction; other symbols must be solid. The
// excepted symbol is told apart by address, not by name.
const FieldSymbol* FieldSite::bodyAt(int32_t x, int32_t y, const FieldSymbol& except) const
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        const FieldSymbol* other = i.current();
        if (other != &except && (other->isSolid() || other == mPlayer) && covers(*other, x, y)) {
            return other;
        }
    }
    return nullptr;
}

// Judges the cell alone: who stands there and how high it lies are left to the callers.
// Coordinates outside the map are no ground.
bool FieldSite::isGround(int32_t x, int32_t y) const
{
    const MapCell* cell = mTerrain.cell(x, y);
    return cell && !cell->wall && cell->hasChip() && !cell->isWater() && !cell->isSection() && !cell->keepOut;
}

// A breadth-first search from the symbol's cell: the first cell that fits is the nearest in steps,
// not in a straight line, and ties follow the order of kSteps. The number serves only the log.
void FieldSite::standClear(FieldSymbol& symbol, int32_t number)
{
    // The symbol's footprint as it would stand on another cell: the first
    // other body in it, and whether each of its cells is ground and free.
    const int32_t fromX = symbol.x();
    const int32_t fromY = symbol.y();
    const auto holder = [&](int32_t x, int32_t y) -> const FieldSymbol* {
        const FieldSymbol* found = nullptr;
        for (int32_t k = 0; k < footprintSize(symbol) && !found; ++k) {
            int32_t ox = 0;
            int32_t oy = 0;
            footprintOffset(symbol, k, ox, oy);
            found = bodyAt(x + ox, y + oy, symbol);
        }
        return found;
    };
    // Each covered cell must be ground, which also keeps a wide footprint inside the map. Bodies
    // are looked up last, and the symbol itself never blocks its own new place.
    const auto fits = [&](int32_t x, int32_t y) {
        for (int32_t k = 0; k < footprintSize(symbol); ++k) {
            int32_t ox = 0;
            int32_t oy = 0;
            footprintOffset(symbol, k, ox, oy);
            if (!isGround(x + ox, y + oy)) {
                return false;
            }
        }
        return !holder(x, y);
    };
    // Only another body sets off the search: a symbol made alone on water or in a wall stays
    // there.
    const FieldSymbol* held = holder(fromX, fromY);
    if (!held) {
        return;
    }
    // Two bodies on one cell are drawn in one another and no step parts
    // them: the newcomer takes the nearest cell it could have walked to,
    // by the steps the walk allows, so that it never lands behind a wall.
    const int32_t width = mTerrain.width();
    const int32_t height = mTerrain.height();
    // One flag per cell, row after row: on a map 10 wide, cell (3, 2) is flag 23. Marking a cell
    // before it is queued lets it enter the queue at most once, so the search ends.
    std::vector<bool> seen(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    std::deque<std::pair<int32_t, int32_t>> next;
    seen[static_cast<size_t>(fromY) * width + fromX] = true;
    next.emplace_back(fromX, fromY);
    constexpr int32_t kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (!next.empty()) {
        const auto [x, y] = next.front();
        next.pop_front();
        const MapCell* from = mTerrain.cell(x, y);
        for (const auto& step : kSteps) {
            const int32_t nx = x + step[0];
            const int32_t ny = y + step[1];
            // The bounds come first, since a coordinate outside the map would index past the
            // flags.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[static_cast<size_t>(ny) * width + nx] ||
                !isGround(nx, ny)) {
                continue;
            }
            // A cell refused for its height is not marked as seen: a neighbour at another height
            // may still lead onto it.
            if (!isStepHeight(from->height, mTerrain.cell(nx, ny)->height)) {
                continue;
            }
            seen[static_cast<size_t>(ny) * width + nx] = true;
            // A cell that is walkable but does not fit is still queued below, so the search passes
            // through occupied cells to the free ones behind them.
            if (fits(nx, ny)) {
                symbol.setCell(nx, ny);
                SymbolMotion& motion = symbol.motion();
                // createSymbol() set the motion to the old cell; start and goal must follow, or a
                // waiting symbol would be shown back there.
                motion.startX = motion.goalX = nx;
                motion.startY = motion.goalY = ny;
                if (Picture::Instance* instance = symbol.instance()) {
                    instance->position.setValue(mTerrain.cell(nx, ny)->centre());
                    instance->updateWorld();
                }
                gDebugStream << "FieldSite : the symbol " << symbol.name().text() << " made on the cell "
                             << std::to_string(number) << ", where " << held->name().text()
                             << " stands, stands on the nearest free cell (" << std::to_string(nx) << ", "
                             << std::to_string(ny) << ")" << Tarvik::endl;
                return;
            }
            next.emplace_back(nx, ny);
        }
    }
    gDebugStream << "FieldSite : the symbol " << symbol.name().text() << " made on the cell "
                 << std::to_string(number) << ", where " << held->name().text()
                 << " stands, has no free cell to stand on and stays there" << Tarvik::endl;
}

// Names are not checked for being unique when symbols are created; with duplicates the first in
// list order is found and hides the others.
FieldSymbol* FieldSite::findSymbol(const char* name)
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        if (i.current()->name().equals(name)) {
            return i.current();
        }
    }
    return nullptr;
}

const FieldSymbol* FieldSite::findSymbol(const char* name) const
{
    return const_cast<FieldSite*>(this)->findSymbol(name);
}

void FieldSite::destroySymbol(const char* name)
{
    if (FieldSymbol* symbol = findSymbol(name)) {
        mSymbols.remove(symbol);
    }
}

// Called from the symbol's destructor, so the pointer is only compared and must not be followed
// here.
void FieldSite::forgetSymbol(const FieldSymbol* symbol)
{
    if (mPlayer == symbol) {
        mPlayer = nullptr;
    }
    if (mCameraTarget == symbol) {
        mCameraTarget = nullptr;
    }
}

void FieldSite::addContainer(const Database::Container* container)
{
    if (!container) {
        return;
    }
    // A container without a condition is always present; one with a condition appears only when it
    // evaluates to something other than 0.
    if (container->condition.isSet() && container->condition.evaluate() == 0) {
        return;
    }
    const char* mapFile = mMapFile.text() ? mMapFile.text() : "";
    const char* name = container->name.text() ? container->name.text() : "";
    // FieldSymbol::open() builds this same name, prefix, map file, '_' and container name, when
    // the chest is emptied. If the two differ, an emptied chest comes back with the next load.
    String flag(int32_t(std::strlen(kContainerFlagPrefix) + std::strlen(mapFile) + std::strlen(name)) + 2);
    flag.append(kContainerFlagPrefix);
    flag.append(mapFile);
    flag.append('_');
    flag.append(name);
    if (mPlay->variables().flag(flag.text())) {
        return;
    }
    if (FieldSymbol* chest = createSymbolAt(name, kContainerType, container->position, 0.0f)) {
        chest->setContents(container->tool, container->money);
    }
}

// Unlike bodyAt(), this finds symbols that are not solid too, and possibly the one that is asking.
FieldSymbol* FieldSite::symbolAt(int32_t x, int32_t y) const
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        if (covers(*i.current(), x, y)) {
            return i.current();
        }
    }
    return nullptr;
}

// Occupants are not looked at here; stepTo() finds them with symbolAt() afterwards. A symbol that
// is not solid passes without a look at the cell.
bool FieldSite::canEnter(const FieldSymbol& symbol, int32_t x, int32_t y, bool jumping) const
{
    if (!symbol.isSolid()) {
        return true;
    }
    if (!isGround(x, y)) {
        return false;
    }
    const MapCell* cell = mTerrain.cell(x, y);
    // A jump is spared the height limit, but still has to land on ground.
    if (!jumping) {
        const MapCell* from = mTerrain.cell(symbol.x(), symbol.y());
        if (!isStepHeight(from ? from->height : 0, cell->height)) {
            return false;
        }
    }
    return true;
}

// The order of the names matters: a bump of the player into a chest does not match a question
// about the chest bumping into the player.
bool FieldSite::isTouching(const char* mover, const char* other) const
{
    for (List<CollisionPair>::Iterator i(mCollisions); !i.atEnd(); i.next()) {
        if (i.current()->mover.equals(mover) && i.current()->other.equals(other)) {
            return true;
        }
    }
    return false;
}

bool FieldSite::isStepping(const char* name, int32_t number) const
{
    const FieldSymbol* symbol = findSymbol(name);
    return symbol && symbol->arrivedCellNumber() == number;
}

// Holds on each frame the symbol rests on the cell, while isStepping() holds only on the frame of
// arrival.
bool FieldSite::isStandingOn(const char* name, int32_t number) const
{
    const FieldSymbol* symbol = findSymbol(name);
    return symbol && symbol->cellNumber() == number;
}

// Names are kept instead of pointers, so a pair stays usable after either symbol is removed.
void FieldSite::addCollision(const char* mover, const char* other)
{
    CollisionPair* pair = mCollisions.addNew();
    pair->mover.assign(mover ? mover : "");
    pair->other.assign(other ? other : "");
}

// Symbols move in list order, and a step claims its new cell at once, so later symbols already see
// where earlier ones went.
void FieldSite::moveSymbols()
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        i.current()->update();
    }
}

void FieldSite::removeVanishedSymbols()
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd();) {
        if (i.current()->isVanishing()) {
            // Erasing takes the place of next(): the iterator is advanced only past symbols that
            // stay.
            i.erase(mSymbols);
        } else {
            i.next();
        }
    }
}

// open() only marks a symbol as vanishing, so the list does not change under this loop. True means
// a container was touched, even if it stayed closed for want of room or a key.
bool FieldSite::openTouchedSymbols()
{
    bool opened = false;
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        FieldSymbol* symbol = i.current();
        if (symbol->isContainer() && isTouching(FieldSymbol::kPlayerName, symbol->name().text())) {
            symbol->open();
            opened = true;
        }
    }
    return opened;
}
