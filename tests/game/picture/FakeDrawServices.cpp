/*
 * Answers the drawing code's questions about billboards and lights from file-level values that the
 * tests set. The values outlast a single test, so a test calls reset first to drop what an earlier
 * one left.
 */
#include "FakeDrawServices.h"

#include "picture/draw/DrawServices.h"

namespace {

Tarvik::Math::Matrix34 gYaw;
Tarvik::Math::Matrix34 gFull;
float gIntensity[4];

} // namespace

namespace Picture::DrawServices {

const Tarvik::Math::Matrix34& yawBillboard()
{
    return gYaw;
}

const Tarvik::Math::Matrix34& fullBillboard()
{
    return gFull;
}

float lightIntensity(int32_t i)
{
    // The index is not checked: it must be 0 to 3.
    return gIntensity[i];
}

} // namespace Picture::DrawServices

void FakeDrawServices::reset()
{
    gYaw.setIdentity();
    gFull.setIdentity();
    for (float& intensity : gIntensity) {
        intensity = 1.0f;
    }
}

void FakeDrawServices::setYawBillboard(const Tarvik::Math::Matrix34& matrix)
{
    gYaw = matrix;
}

void FakeDrawServices::setFullBillboard(const Tarvik::Math::Matrix34& matrix)
{
    gFull = matrix;
}

void FakeDrawServices::setLightIntensity(int32_t i, float intensity)
{
    gIntensity[i] = intensity;
}
