/*
 * Turns the battle's view requests into targets on the picture manager's camera; it keeps no state
 * of its own, and the manager must exist before the first call.
 */
#include "battle/BattleCamera.h"

#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"

namespace {

Picture::Camera& camera()
{
    return Picture::Manager::instance()->camera();
}

} // namespace

void BattleCamera::setFovScale(float x)
{
    camera().fieldOfViewScale.setTarget(x * 1.3f);
}

void BattleCamera::setRoll(float x)
{
    camera().roll.setTarget(x);
}

void BattleCamera::setYaw(float x)
{
    camera().azimuth.setTarget(x - 90.0f);
}

void BattleCamera::setPitch(float x)
{
    camera().elevation.setTarget(x);
}

void BattleCamera::setZoom(float x)
{
    // x divides, so it must not be zero; 2 gives 25.
    camera().perspective.setTarget(50.0f / x);
}

void BattleCamera::reset()
{
    camera().target.setTargetXYZ(0.0f, 0.0f, 0.0f);
    setYaw(0.0f);
    setPitch(30.0f);
    setRoll(0.0f);
    setZoom(1.0f);
    setFovScale(1.0f);
}
