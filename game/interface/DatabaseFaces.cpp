// The database's look-ups of faces and GUI icons, for the game. Kept out of
// game_interface so that the database tests can link their own fakes.
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"

#include "interface/gui/GuiPictures.h"
#include "interface/talk/FaceManager.h"

namespace DatabaseServices {

const Face* findFace(const char* name)
{
    return FaceManager::instance()->find(name);
}

const Picture::Model* findGuiIcon(const char* name)
{
    return GuiPictures::instance()->icon().findModel(name);
}

} // namespace DatabaseServices
