/*
 * Loads a texture at the first request and keeps it until release() is called.
 */
#include "database/LazyTexture.h"

Picture::Texture& Database::LazyTexture::texture()
{
    if (!loaded) {
        picture.load(path.text());
        loaded = true;
    }
    return picture;
}

void Database::LazyTexture::release()
{
    picture.release();
    loaded = false;
}
