// The site's symbols: creation, lookup and removal, the chests of the map,
// the footprints, walkability and the bumps of the previous frame's moves.
#include "field/site/FieldSite.h"

#include "database/Container.h"
#include "database/Symbol.h"
#include "flow/play/PlayState.h"
#include "picture/instance/Instance.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

#include <cstring>

FieldSymbol* FieldSite::createSymbol(const char* name, const char* type, int32_t x, int32_t y, float angle)
{
    const MapCell* cell = mTerrain.cell(x, y);
    if (!cell) {
        gDebugStream << "FieldSite : the symbol " << (name ? name : "") << " lies outside the map at "
                     << std::to_string(x) << "," << std::to_string(y) << Tarvik::endl;
        return nullptr;
    }
    if (mPool.isFull()) {
        gDebugStream << "FieldSite : no free instance for the symbol " << (name ? name : "")
                     << "; it is not created" << Tarvik::endl;
        return nullptr;
    }
    FieldSymbol* symbol = new FieldSymbol(this);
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
    instance->rotation.z.setValue(angle);
    instance->position.setValue(cell->centre());
    instance->updateWorld();
    return symbol;
}

const MapCell* FieldSite::numberedCell(int32_t number) const
{
    return number < 0 ? nullptr : const_cast<MapTerrain&>(mTerrain).findCell(number);
}

FieldSymbol* FieldSite::createSymbolAt(const char* name, const char* type, int32_t number, float angle)
{
    const MapCell* cell = numberedCell(number);
    if (!cell) {
        gDebugStream << "FieldSite : no cell carries the number " << std::to_string(number) << " of the symbol "
                     << (name ? name : "") << Tarvik::endl;
        return nullptr;
    }
    return createSymbol(name, type, cell->x, cell->y, angle);
}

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
    if (container->condition.isSet() && container->condition.evaluate() == 0) {
        return;
    }
    const char* mapFile = mMapFile.text() ? mMapFile.text() : "";
    const char* name = container->name.text() ? container->name.text() : "";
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

FieldSymbol* FieldSite::symbolAt(int32_t x, int32_t y) const
{
    for (List<FieldSymbol>::Iterator i(mSymbols); !i.atEnd(); i.next()) {
        FieldSymbol* symbol = i.current();
        const Database::Symbol* type = symbol->type();
        const int32_t quarters = symbol->facingQuarters();
        const int32_t offsets = type ? type->collisionX.count() : 1;
        for (int32_t k = 0; k < offsets; ++k) {
            int32_t ox = 0;
            int32_t oy = 0;
            if (type) {
                GameMath::rotateQuarterTurns(ox, oy, *type->collisionX.element(k), *type->collisionY.element(k),
                                             quarters);
            }
            if (symbol->x() + ox == x && symbol->y() + oy == y) {
                return symbol;
            }
        }
    }
    return nullptr;
}

bool FieldSite::canEnter(const FieldSymbol& symbol, int32_t x, int32_t y, bool jumping) const
{
    if (!symbol.isSolid()) {
        return true;
    }
    const MapCell* cell = mTerrain.cell(x, y);
    if (!cell || cell->wall || !cell->hasChip() || cell->isWater() || cell->isSection()) {
        return false;
    }
    if (!jumping) {
        const MapCell* from = mTerrain.cell(symbol.x(), symbol.y());
        // Heights are clamped when a map loads, but their difference is
        // squared: 64 bits keep it from wrapping.
        const int64_t difference = int64_t(from ? from->height : 0) - cell->height;
        if (difference * difference > 4) {
            return false;
        }
    }
    return !cell->keepOut;
}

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

bool FieldSite::isStandingOn(const char* name, int32_t number) const
{
    const FieldSymbol* symbol = findSymbol(name);
    return symbol && symbol->cellNumber() == number;
}

void FieldSite::addCollision(const char* mover, const char* other)
{
    CollisionPair* pair = mCollisions.addNew();
    pair->mover.assign(mover ? mover : "");
    pair->other.assign(other ? other : "");
}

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
            i.erase(mSymbols);
        } else {
            i.next();
        }
    }
}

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
