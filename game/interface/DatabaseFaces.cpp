// The database's look-ups of faces and GUI icons, for the game and the tools.
// Kept out of game_interface so that the database tests can link their own
// doubles. A program that makes no face manager or GUI pictures (the map
// viewer) finds no face or icon.
#include "database/RecordServices.h"
#include "database/Services.h"

#include "interface/gui/GuiPictures.h"
#include "interface/talk/FaceManager.h"

namespace DatabaseServices {

const Face* findFace(const char* name)
{
    FaceManager* faces = FaceManager::instance();
    return faces ? faces->find(name) : nullptr;
}

const Picture::Model* findGuiIcon(const char* name)
{
    GuiPictures* pictures = GuiPictures::instance();
    return pictures ? pictures->icon().findModel(name) : nullptr;
}

} // namespace DatabaseServices
