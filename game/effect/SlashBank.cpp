/*
 * Puts a slash picture from a pool at one point, scaled and turned toward another. slash takes the
 * points, the size and the pool from two units, and Blade differs only in the picture it loads for
 * slashAt to use.
 */
#include "effect/SlashBank.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "effect/EffectPictures.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"

namespace Effect {
namespace Bank {

Picture::Instance* Slash::slashAt(Picture::InstancePool& pool, const Tarvik::Math::Vector3& position, float size,
                                  const Tarvik::Math::Vector3& face)
{
    Picture::Model* model = modelNamed(pictures, "main", "the slash picture");
    if (!model) {
        return nullptr;
    }
    Picture::Instance* cut = pool.create(model, 0);
    cut->position.setValue(position);
    // Turned from where it stands now, not from where the pool made it.
    cut->updateWorld();
    cut->turnToward(face);
    // A size of 256 gives scale 1, and 128 gives 0.5.
    cut->scale.setValueAll(size / 256.0f);
    return cut;
}

Picture::Instance* Slash::slash(Unit& a, Unit& b)
{
    return slashAt(a.battle->pool, a.position(), a.size(), b.position());
}

Blade::Blade()
{
    pictures.load(kPath);
}

} // namespace Bank
} // namespace Effect
