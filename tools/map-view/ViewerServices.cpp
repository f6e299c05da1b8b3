// What the database asks of layers the map viewer leaves out: it holds no
// battle units and shows no faces or GUI icons.
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"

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
