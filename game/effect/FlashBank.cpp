/*
 * Loads a picture at construction and plays its "main" animation on an action's targets; a
 * subclass only chooses the picture.
 */
#include "effect/FlashBank.h"

#include "battle/BattleAction.h"

#include "Tarvik/Base/DebugStream.h"

namespace Effect {
namespace Bank {

void AnimationLauncher::launch(BattleAction& action)
{
    const SharedPtr<Picture::Animation> animation = pictures.findAnimation("main");
    if (!animation.isSet()) {
        gDebugStream << "Effect : the launched picture has no animation \"main\"" << Tarvik::endl;
        return;
    }
    action.playOnTargets(animation);
}

Flash::Flash()
{
    pictures.load(kPath);
}

} // namespace Bank
} // namespace Effect
