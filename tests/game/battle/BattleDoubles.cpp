#include "BattleFixture.h"

#include "battle/BattleEffects.h"
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "interface/InterfaceServices.h"
#include "picture/scene/SceneServices.h"

std::vector<const Unit*>& BattleDoubles::revivals()
{
    static std::vector<const Unit*> calls;
    return calls;
}

int32_t& BattleDoubles::eventStarts()
{
    static int32_t count = 0;
    return count;
}

std::vector<std::unique_ptr<Unit>>& BattleDoubles::fallen()
{
    static std::vector<std::unique_ptr<Unit>> units;
    return units;
}

// The revival effect, which the effect layer will draw.
void BattleEffects::playRevival(Unit& unit)
{
    BattleDoubles::revivals().push_back(&unit);
}

// No faces or icons are drawn here, nor any terrain of a scene set.
namespace DatabaseServices {

const Picture::Model* findGuiIcon(const char*)
{
    return nullptr;
}

const Face* findFace(const char*)
{
    return nullptr;
}

} // namespace DatabaseServices

int32_t InterfaceServices::sequenceCount()
{
    return 0;
}

int32_t SceneServices::sequenceCount()
{
    return 0;
}

SceneTerrain* SceneServices::createTerrain()
{
    return nullptr;
}
