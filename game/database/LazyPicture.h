#pragma once

#include "database/Database.h"
#include "foundation/text/ConstString.h"
#include "picture/container/Container.h"

#include <cstdint>

// A picture of the battle set that loads when the battle first shows it and
// is released when the battle ends.
class Database::LazyPicture {
public:
    // Loads the picture once.
    void load();
    // The i-th model in load order, null when the picture has fewer.
    Picture::Model* modelAt(int32_t i);
    // The model of that name, or null.
    Picture::Model* model(const char* name);
    // Clears the picture when it was loaded; the next request loads it again.
    void release();

    bool loaded = false;
    Picture::Container picture;
    // A fixed path text.
    ConstString path;
};
