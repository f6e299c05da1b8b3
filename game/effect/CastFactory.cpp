#include "effect/Blade.h"
#include "effect/Cast.h"
#include "effect/ChargeSP.h"
#include "effect/Dummy.h"
#include "effect/Kick.h"
#include "effect/Laser.h"
#include "effect/Needle.h"
#include "foundation/text/ConstString.h"

namespace Effect {

// The skill animations with scripts of their own are known by their exact
// names; every other name, "NONE" and the empty name among them, plays the
// plain cast.
Cast* createCast(const char* animationName)
{
    const ConstString name(animationName);
    if (name.equals("none")) {
        return nullptr;
    }
    Cast* cast = nullptr;
    if (name.equals("ＳＰ回復")) {
        cast = new ChargeSP();
    } else if (name.equals("キック")) {
        cast = new Kick();
    } else if (name.equals("ブレード")) {
        cast = new Blade();
    } else if (name.equals("針")) {
        cast = new Needle();
    } else if (name.equals("レーザー")) {
        cast = new Laser();
    } else {
        cast = new Dummy();
    }
    cast->loadSounds(animationName);
    return cast;
}

} // namespace Effect
