#include "battle/Member.h"
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "interface/InterfaceServices.h"
#include "picture/scene/SceneServices.h"

// What the database asks of the battle and the faces, which these tests do
// not reach; the expressions and the random draws are the game's own.
namespace DatabaseServices {

const Picture::Model* findGuiIcon(const char*)
{
    return nullptr;
}

float unitHpRatio(const Unit&)
{
    return 1.0f;
}

bool unitIsActive(const Unit&)
{
    return true;
}

int32_t unitMemberLevel(const Unit&)
{
    return 0;
}

const Face* findFace(const char*)
{
    return nullptr;
}

} // namespace DatabaseServices

// The sequence's frame counter and the field's terrains, which the play
// state's scene set and the camp wall reach for; these tests draw nothing.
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

// The member rows of the windows, which the battle layer draws; these tests
// show none.
void Member::drawPanel(int32_t, int32_t, bool, bool) const {}
