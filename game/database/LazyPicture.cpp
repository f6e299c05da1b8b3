#include "database/LazyPicture.h"

void Database::LazyPicture::load()
{
    if (!loaded) {
        picture.load(path.text());
        loaded = true;
    }
}

Picture::Model* Database::LazyPicture::modelAt(int32_t i)
{
    load();
    // A picture short of models is bad data, not a reason to read past the
    // container's list.
    return i >= 0 && i < picture.modelCount() ? picture.model(i) : nullptr;
}

Picture::Model* Database::LazyPicture::model(const char* name)
{
    load();
    return picture.findModel(name);
}

void Database::LazyPicture::release()
{
    if (loaded) {
        picture.clear();
        loaded = false;
    }
}
