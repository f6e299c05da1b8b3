/*
 * Holds the one shared set of GUI pictures: create loads the four documents and does nothing while
 * the set exists, and instance hands it out, null before create and after destroy.
 */
#include "interface/gui/GuiPictures.h"

#include <initializer_list>

namespace {

GuiPictures* gGuiPictures = nullptr;

Picture::Model* firstModel(const Picture::Container& container)
{
    return container.model(0);
}

} // namespace

GuiPictures::GuiPictures()
{
    // Clamped before loading: a scaled picture that repeated its texture would show its opposite
    // edge.
    for (Picture::Container* pictures : {&mArrow, &mSpot, &mIcon, &mCompass}) {
        pictures->setClampTextures(true);
    }
    mArrow.load("src/picture/gui/矢印.txt");
    mSpot.load("src/picture/gui/スポット.txt");
    mIcon.load("src/picture/gui/アイコン.txt");
    mCompass.load("src/picture/gui/コンパス.txt");
}

void GuiPictures::create()
{
    if (!gGuiPictures) {
        gGuiPictures = new GuiPictures();
    }
}

GuiPictures* GuiPictures::instance()
{
    return gGuiPictures;
}

void GuiPictures::destroy()
{
    delete gGuiPictures;
    // Cleared so that a later create loads anew.
    gGuiPictures = nullptr;
}

Picture::Model* GuiPictures::arrowModel() const
{
    return firstModel(mArrow);
}

Picture::Model* GuiPictures::spotModel() const
{
    return firstModel(mSpot);
}
