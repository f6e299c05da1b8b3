// What the database asks of the layers that are not built yet, answered the
// way a missing record would be: no GUI icon, no face, and the battle unit
// queries that only a battle in progress asks (never while loading).

#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "picture/model/InstanceServices.h"

namespace DatabaseServices {

const Picture::Model* findGuiIcon(const char*)
{
    return nullptr;
}

const Face* findFace(const char*)
{
    return nullptr;
}

float unitHpRatio(const Unit&)
{
    return 0.0f;
}

bool unitIsActive(const Unit&)
{
    return false;
}

int32_t unitMemberLevel(const Unit&)
{
    return 0;
}

} // namespace DatabaseServices

// No instance pool exists here: the check plays no model.
void Picture::InstanceServices::releaseModel(const Model*) {}
