#include "effect/Cast.h"
#include "effect/Dummy.h"
#include "foundation/text/ConstString.h"

namespace Effect {

// The skill animations ＳＰ回復, キック, ブレード, 針 and レーザー have no
// scripts of their own in the game yet: they play the plain cast, like every
// other name. Names compare exactly, so "NONE" and the empty name play it
// too.
Cast* createCast(const char* animationName)
{
    if (ConstString(animationName).equals("none")) {
        return nullptr;
    }
    Cast* cast = new Dummy();
    cast->loadSounds(animationName);
    return cast;
}

} // namespace Effect
