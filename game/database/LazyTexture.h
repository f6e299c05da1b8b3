#pragma once

#include "database/Database.h"
#include "foundation/text/String.h"
#include "picture/container/Texture.h"

// A texture of the map pictures, shared by every wall and chip that names
// its file and loaded only when a map first draws with it.
class Database::LazyTexture {
public:
    // Loads path + ".tga" on the first call (pending until the texture's
    // own wait sees it arrive).
    Picture::Texture& texture();
    // Hands the image back; the next texture call loads it again.
    void release();

    bool loaded = false;
    Picture::Texture picture;
    String path;
};
