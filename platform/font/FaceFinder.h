#pragma once

#include "platform/font/Font.h"

#include <optional>
#include <string>

namespace platform::font {

// Where the face for a request lies. The face named in the request is taken when fontconfig has
// it under that family; otherwise the best gothic (sans-serif) face that covers Japanese, with the
// requested pitch where one exists; otherwise whatever scalable face fontconfig likes best.
// Nothing is found only when no scalable face is installed at all.
std::optional<FontFace> findFace(const FontRequest& request);

} // namespace platform::font
