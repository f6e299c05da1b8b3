#pragma once

#include "effect/Module.h"

#include <cstdint>

class Unit;
namespace Picture {
class Instance;
class Model;
} // namespace Picture

namespace Effect {
namespace Module {

// A beam of the model stretched from one unit to another, 256 units of the
// model's own z to the distance between them: it follows both every frame
// and is busy until the pool lets the beam go when its model has played.
// A model that never ends would hold the cast for ever: after kFrameLimit
// frames the beam is let go and the module is finished.
class Line : public Module {
public:
    static constexpr int32_t kFrameLimit = 300;

    // The beam is made at once in the from-unit's battle pool. Without a
    // model nothing is made and the module is finished: a beam that never
    // ends would hold its cast for ever.
    Line(Picture::Model* model, Unit& from, Unit& to);

    int32_t step() override;

    // Null without a model.
    Picture::Instance* instance;
    int32_t serial;
    Unit* from;
    Unit* to;
    // Frames stepped.
    int32_t frames = 0;
};

} // namespace Module
} // namespace Effect
