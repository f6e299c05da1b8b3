// The database's services of the layers above, answering nothing: for the
// programs that evaluate expressions with no game and no database made (the
// fuzz build and the benchmark), which link the database sources only
// because the expression functions refer to them. rnd draws 1 (0 for a
// range of one), so that its branch is taken.

#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "picture/draw/DrawServices.h"

namespace DatabaseServices {

int32_t randomInt(int32_t n)
{
    return n > 1 ? 1 : 0;
}

const Picture::Model* findGuiIcon(const char*)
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

float randomFloat(float)
{
    return 0.0f;
}

int32_t weightedPick(const float*, int32_t)
{
    return 0;
}

const Face* findFace(const char*)
{
    return nullptr;
}

} // namespace DatabaseServices

// The picture layer's services, for the database's picture tables: these
// programs draw nothing and play no model.
namespace Picture::DrawServices {

const Tarvik::Math::Matrix34& yawBillboard()
{
    static const Tarvik::Math::Matrix34 identity = [] {
        Tarvik::Math::Matrix34 matrix;
        matrix.setIdentity();
        return matrix;
    }();
    return identity;
}

const Tarvik::Math::Matrix34& fullBillboard()
{
    return yawBillboard();
}

float lightIntensity(int32_t)
{
    return 1.0f;
}

} // namespace Picture::DrawServices
