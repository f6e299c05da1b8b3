/*
 * Keeps a beam stretched between two units, placing, aiming and scaling it anew on each step until
 * its instance is gone or the frame limit cuts it.
 */
#include "effect/Line.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "picture/instance/Instance.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace Effect {
namespace Module {

Line::Line(Picture::Model* model, Unit& from, Unit& to)
    : instance(model ? from.battle->pool.create(model, 0) : nullptr), serial(instance ? instance->serial() : 0),
      from(&from), to(&to)
{
    if (instance) {
        instance->setHeld(true);
    }
}

int32_t Line::step()
{
    // The serial is compared as well, since a live instance with another serial is no longer this
    // beam.
    if (!instance || !instance->isAlive() || instance->serial() != serial) {
        return kFinished;
    }
    // The beam is updated on 300 steps and cut on the 301st.
    if (++frames > kFrameLimit) {
        gDebugStream << "Effect : a beam still plays after " << std::to_string(kFrameLimit)
                     << " frames; its model never ends, and it is cut" << Tarvik::endl;
        instance->release();
        return kFinished;
    }
    const Tarvik::Math::Vector3 start = from->position();
    const Tarvik::Math::Vector3 end = to->position();
    instance->position.setValue(start);
    // Aimed from this frame's start, the first frame too.
    instance->updateWorld();
    instance->aimAt(end);
    Tarvik::Math::Vector3 span;
    span.setSub(end, start);
    // A distance of 512 gives a z scale of 2.
    instance->scale.setValueXYZ(1.0f, 1.0f, span.length() / 256.0f);
    return kBusy;
}

} // namespace Module
} // namespace Effect
