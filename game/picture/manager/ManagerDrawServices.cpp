#include "picture/draw/DrawServices.h"
#include "picture/manager/Manager.h"

// The draw state's view of the picture manager, which must exist.
namespace Picture::DrawServices {

const Tarvik::Math::Matrix34& yawBillboard()
{
    return Manager::instance()->yawBillboard();
}

const Tarvik::Math::Matrix34& fullBillboard()
{
    return Manager::instance()->fullBillboard();
}

float lightIntensity(int32_t i)
{
    return Manager::instance()->light(i).effectiveIntensity();
}

} // namespace Picture::DrawServices
