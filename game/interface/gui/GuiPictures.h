#pragma once

#include "picture/container/Container.h"

// The pictures of "src/picture/gui/" that the field, the battle and the item
// data share: arrow and spot (battle unit markers), icons (by an item's
// "icon"), compass ("cursor", "ring"). A global singleton; main thread only.
class GuiPictures {
public:
    static void create();
    static GuiPictures* instance();
    static void destroy();

    GuiPictures(const GuiPictures&) = delete;
    GuiPictures& operator=(const GuiPictures&) = delete;

    // Model 0 of the arrow and spot pictures, null when a document holds
    // none.
    Picture::Model* arrowModel() const;
    Picture::Model* spotModel() const;

    Picture::Container& arrow() { return mArrow; }
    Picture::Container& spot() { return mSpot; }
    Picture::Container& icon() { return mIcon; }
    Picture::Container& compass() { return mCompass; }

private:
    GuiPictures();
    ~GuiPictures() = default;

    Picture::Container mArrow;
    Picture::Container mSpot;
    Picture::Container mIcon;
    Picture::Container mCompass;
};
