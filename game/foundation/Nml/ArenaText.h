#pragma once

#include "foundation/containers/Arena.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {

// Sets a name or value of a document. Without an arena (an element or
// attribute of its own) the string keeps its text on the heap; in a
// document's arena the text is written where the string already points when
// it fits, else into a new piece of the arena. Like String::assign, a null
// text empties the string but makes no buffer.
inline void assignText(String& out, const char* text, int32_t length, Arena* arena)
{
    if (!text) {
        out.assign(nullptr);
        return;
    }
    if (!arena || (out.text() && out.capacity() > length)) {
        out.assign(text, length);
        return;
    }
    out.borrow(arena->copyText(text, length), length + 1);
}

} // namespace Nml
