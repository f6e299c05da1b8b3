#pragma once

#include "picture/container/Container.h"

#include "Tarvik/Math/Vector.h"

class Unit;
namespace Picture {
class Instance;
class InstancePool;
} // namespace Picture

namespace Effect {
namespace Bank {

// A cut: the picture's model "main" standing at one point, sized and turned
// about the vertical toward another.
class Slash {
public:
    Slash() = default;
    virtual ~Slash() = default;
    Slash(const Slash&) = delete;
    Slash& operator=(const Slash&) = delete;

    // A new instance of the pool, at the position and scale size / 256,
    // turned toward the point; null, with a log line, when the picture has
    // no "main".
    Picture::Instance* slashAt(Picture::InstancePool& pool, const Tarvik::Math::Vector3& position, float size,
                               const Tarvik::Math::Vector3& face);
    // On A, at A's size, turned toward B.
    Picture::Instance* slash(Unit& a, Unit& b);

    Picture::Container pictures;
};

// The blade's cut.
class Blade : public Slash {
public:
    static constexpr const char* kPath = "src/picture/animation/bank/斬る.txt";

    Blade();
};

} // namespace Bank
} // namespace Effect
