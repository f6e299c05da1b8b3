/*
 * Turns a rotation, scale and position into the matrices that draw states multiply together, and
 * reads the three from a document element. Keys that are absent leave their fields alone, so
 * loading into a new Transform without keys gives one that changes nothing.
 */
#include "picture/draw/Transform.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"
#include "picture/draw/Percent.h"
#include "picture/math/GameMath.h"

namespace Picture {

namespace {

const DocumentTable kTransformTable("materials", {"*.materials"}, kTransformNumbers);

bool readVector(const Nml::Element& element, const char* name, Tarvik::Math::Vector3& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (attribute) {
        Picture::readVector(*attribute, kTransformTable, out);
    }
    return attribute != nullptr;
}

} // namespace

Transform::Transform() : rotation(0.0f), scale(1.0f), position(0.0f) {}

void Transform::matrix(Tarvik::Math::Matrix34& world, Tarvik::Math::Matrix33* rotationOut) const
{
    // The rotation is built on its own so that it can be handed out free of scale and translation;
    // DrawState::resolveSprite inverts the product of such rotations to take them out of world.
    Tarvik::Math::Matrix33 r;
    r.setIdentity();
    r.rotateY(rotation.y);
    r.rotateX(rotation.x);
    r.rotateZ(rotation.z);
    world.setTranslation(position.x * GameMath::kWorldPerGame, position.y * GameMath::kWorldPerGame,
                         position.z * GameMath::kWorldPerGame);
    world *= r;
    world.scale(scale);
    if (rotationOut) {
        *rotationOut = r;
    }
}

int32_t Transform::load(const Nml::Element& element)
{
    int32_t count = 0;
    count += readVector(element, "rotate", rotation);
    count += readPercentVector(element, "scale", kTransformTable, scale);
    count += readVector(element, "position", position);
    return count;
}

} // namespace Picture
