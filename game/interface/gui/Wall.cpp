#include "interface/gui/Gui.h"

#include "interface/InterfaceServices.h"
#include "interface/gui/SystemPictures.h"

#include "picture/draw/DrawState.h"
#include "picture/model/Model.h"

namespace Gui {

void drawWall()
{
    SystemPictures* pictures = SystemPictures::instance();
    if (!pictures || pictures->wall().modelCount() == 0) {
        return;
    }
    Picture::DrawState state;
    state.immediate = true;
    pictures->wall().model(0)->draw(state, static_cast<float>(InterfaceServices::sequenceCount()));
}

} // namespace Gui
