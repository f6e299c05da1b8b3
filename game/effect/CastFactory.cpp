#include "effect/Cast.h"
#include "effect/ChargeSP.h"
#include "effect/Dummy.h"
#include "foundation/text/ConstString.h"

namespace Effect {

// The skill animations with scripts of their own are known by their exact
// names; every other name, "NONE" and the empty name among them, plays the
// plain cast. キック, ブレード, 針 and レーザー play the plain cast until
// their scripts exist.
Cast* createCast(const char* animationName)
{
    const ConstString name(animationName);
    if (name.equals("none")) {
        return nullptr;
    }
    Cast* cast = nullptr;
    if (name.equals("ＳＰ回復")) {
        cast = new ChargeSP();
    } else {
        cast = new Dummy();
    }
    cast->loadSounds(animationName);
    return cast;
}

} // namespace Effect
