/*
 * Translates engine key codes to virtual keys, then reads the manager's latest key sample or feeds
 * the keyboard device; feed does nothing while no manager exists.
 */
#include "Tarvik/Input/Keyboard.h"

#include "KeyTable.h"
#include "ManagerImpl.h"

namespace Tarvik {
namespace Input {

bool Keyboard::isOn(int key) const
{
    int virtualKey = virtualKeyOfCode(key);
    return virtualKey > 0 && gManagerImpl->keys()[virtualKey] != 0;
}

void Keyboard::feed(int key, bool down) const
{
    int virtualKey = virtualKeyOfCode(key);
    if (virtualKey > 0 && gManagerImpl != nullptr) {
        gManagerImpl->mKeyboard.feed(virtualKey, down);
    }
}

} // namespace Input
} // namespace Tarvik
