// What the database and the pictures ask of layers the map viewer leaves
// out: it holds no battle units, shows no faces or GUI icons and plays no
// model instances.
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "picture/model/InstanceServices.h"

namespace DatabaseServices {

const Face* findFace(const char*)
{
    return nullptr;
}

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

} // namespace DatabaseServices

void Picture::InstanceServices::releaseModel(const Model*) {}
