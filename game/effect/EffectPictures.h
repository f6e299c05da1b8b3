#pragma once

#include <cstdint>

class SoundEffect;
class Unit;
namespace Picture {
class Container;
class Instance;
class Model;
} // namespace Picture

// The battle's pictures and sounds as the effects take them: what the data
// lacks is reported once per request in the log and skipped, so that no
// effect spawns an instance without a model (it would hold its pool slot for
// ever) or plays a sound that is not there.
namespace Effect {

// The model of that name of the battle's lazy picture named by its word
// ("スペル", "hit" ...); null when missing.
Picture::Model* battleModel(const char* word, const char* name);
// Its model at the index in load order; null when missing.
Picture::Model* battleModelAt(const char* word, int32_t index);
// The model of that name of a loaded picture; what names the picture in the
// log line.
Picture::Model* modelNamed(const Picture::Container& picture, const char* name, const char* what);
// An instance where the unit stands, turned like it and at its scale; null,
// spawning nothing, for a null model.
Picture::Instance* spawnAt(const Unit& unit, Picture::Model* model);
// The sound of the battle's sound list, or null when missing.
SoundEffect* battleSound(const char* name);

} // namespace Effect
