#pragma once

#include <cstddef>
#include <cstdint>

// A picture document as a modder may edit it, served from memory and read
// into a container, which builds its batches on the graphics device. The
// container either holds what the document says or the document is refused
// by its check (FuzzRefusal); a crash, a sanitizer report or a hang is a
// finding. The graphics manager and the file layer must exist
// (pictureFuzzSetup makes them over the recording device).
bool pictureFuzzOneInput(const uint8_t* data, size_t size);
void pictureFuzzSetup();
