/*
 * Draws the full-screen wall as one model, with the game sequence's counter as its animation time.
 */
#include "interface/gui/Gui.h"

#include "interface/InterfaceServices.h"
#include "interface/gui/SystemPictures.h"

#include "picture/draw/DrawState.h"
#include "picture/model/Model.h"

namespace Gui {

void drawWall()
{
    SystemPictures* pictures = SystemPictures::instance();
    const Picture::Model* wall = pictures ? pictures->wall().model(0) : nullptr;
    if (!wall) {
        return;
    }
    Picture::DrawState state;
    // Drawn at once rather than queued, so that what is drawn later lies over it.
    state.immediate = true;
    wall->draw(state, static_cast<float>(InterfaceServices::sequenceCount()));
}

} // namespace Gui
