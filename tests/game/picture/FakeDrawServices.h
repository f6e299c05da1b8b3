#pragma once

#include "Tarvik/Math/Matrix.h"

#include <cstdint>

// The picture manager's side of a draw, as the tests set it.
namespace FakeDrawServices {

// Both billboards identity and every light of intensity 1.
void reset();
void setYawBillboard(const Tarvik::Math::Matrix34& matrix);
void setFullBillboard(const Tarvik::Math::Matrix34& matrix);
void setLightIntensity(int32_t i, float intensity);

} // namespace FakeDrawServices
