/*
 * Forwards input queries to the one ManagerImpl held in gManagerImpl. create has to run before the
 * queries and update, which rely on that pointer.
 */
#include "Tarvik/Input/Manager.h"

#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"

namespace Tarvik {
namespace Input {

void Manager::create(WindowLink* window)
{
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(window);
}

void Manager::destroy()
{
    // Deleting null does nothing, and resetting the pointer lets create pass its check again.
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

void Manager::update(float pointerScale, const Math::Vector2& pointerOffset)
{
    gManagerImpl->update(pointerScale, pointerOffset);
}

int Manager::joystickNumber() const
{
    return gManagerImpl->mJoystickNumber;
}

Joystick Manager::joystick(int i) const
{
    // The handle points into the manager's own array, so it must not outlive destroy, and i must
    // be below joystickNumber().
    return Joystick(&gManagerImpl->mJoysticks[i]);
}

int Manager::cursorX() const
{
    return gManagerImpl->mCursorX;
}

int Manager::cursorY() const
{
    return gManagerImpl->mCursorY;
}

int Manager::motionX() const
{
    return gManagerImpl->mMotionX;
}

int Manager::motionY() const
{
    return gManagerImpl->mMotionY;
}

int Manager::wheel() const
{
    return gManagerImpl->mWheel;
}

bool Manager::isMouseOn(int button) const
{
    if (button < 0 || button >= ManagerImpl::kMouseButtonNumber) {
        return false;
    }
    return gManagerImpl->mouseButtons()[button] != 0;
}

} // namespace Input
} // namespace Tarvik
