// What the database asks of layers the map viewer leaves out: it shows no
// faces or GUI icons (the units' answers come from the battle's own).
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

} // namespace DatabaseServices
