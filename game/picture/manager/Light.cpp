#include "picture/manager/Light.h"

#include "Tarvik/Graphics/Manager.h"
#include "picture/math/GameMath.h"

namespace Picture {

using Tarvik::Math::Vector3;

Light::Light() : mIntensity(1.0f), mPosition(0.0f, 0.0f, 10000.0f), mColor(1.0f), mLevel(1.0f), mTargetLevel(1.0f) {}

void Light::setPosition(const Vector3& gamePosition)
{
    mPosition = gamePosition;
    mPosition *= GameMath::kWorldPerGame;
}

void Light::apply(int32_t i)
{
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.setLightPosition(i, mPosition);
    graphics.setLightIntensity(i, mIntensity);
    graphics.setLightColor(i, mColor);
    mLevel = mLevel * 0.95f + mTargetLevel * 0.05f;
}

// The key and under lights sit far away; an intensity of their distance
// keeps their falloff at the scene about 1 (and 0.8 for the under light).
void Light::setKeyLight()
{
    mPosition.set(-5000.0f, -10000.0f, 10000.0f);
    mIntensity = mPosition.length();
    mColor.set(1.0f, 1.0f, 1.0f);
}

void Light::setUnderLight()
{
    mPosition.set(2500.0f, 5000.0f, -10000.0f);
    mIntensity = mPosition.length() * 0.8f;
    mColor.set(1.0f, 0.5f, 0.0f);
}

void Light::resetPointLight()
{
    mIntensity = 0.32f;
    mTargetLevel = 0.0f;
}

void Light::setBackLight(const Vector3& eye, const Vector3& lookAt)
{
    Vector3 away;
    away.setSub(eye, lookAt);
    away.normalize();
    mPosition = lookAt;
    mPosition.madd(away, -64.0f);
    mIntensity = 64.0f;
    mColor.set(1.0f, 1.0f, 1.0f);
}

} // namespace Picture
