#pragma once

#include "foundation/text/String.h"

#include <cstdint>

namespace Picture {
class DrawState;
}

// A face of "src/face/face.txt": the name scripts and data use, the picture
// file (path without extension) and the name the talk window shows.
class Face {
public:
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The face's picture on the left (side 0, mirrored) or the right (side
    // 1) of the 2-D screen, composed with the parent state, drawn with the
    // face batch.
    static void draw(const Face* face, int32_t side, const Picture::DrawState& parent);

    String name;
    String file;
    String displayName;
};
