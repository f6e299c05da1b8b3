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

} // namespace Input
} // namespace Tarvik
