#pragma once

#include "Tarvik/Math/Matrix.h"

#include <cstdint>

// What a draw state needs of the picture manager while it is drawn: the
// frame's two billboards and the intensity of its four lights. The picture
// manager defines these; tests link a double.
namespace Picture::DrawServices {

// The billboard that turns about the vertical axis only (sprite mode 1) and
// the one that faces the camera fully (sprite mode 2).
const Tarvik::Math::Matrix34& yawBillboard();
const Tarvik::Math::Matrix34& fullBillboard();
// Light::effectiveIntensity of the manager's light i (0 .. 3).
float lightIntensity(int32_t i);

} // namespace Picture::DrawServices
