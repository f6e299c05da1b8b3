#pragma once

#include "picture/container/Container.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Color;
namespace Picture {
class InstancePool;
class Model;
}

// The rising digits of the battle: the models "0" to "9" and "miss" of the
// number pictures, started as billboards in an instance pool.
class NumberPictures {
public:
    static constexpr int32_t kDigits = 10;

    // Loads the document and finds its eleven models (null where absent).
    explicit NumberPictures(const char* path);
    NumberPictures(const NumberPictures&) = delete;
    NumberPictures& operator=(const NumberPictures&) = delete;

    // The value's digits centred on the position (game units), right to left
    // four frames apart, the leading one a little larger; "miss" for a
    // negative value, nothing for 0. big: 0.375 instead of 0.25; rise: the
    // upward speed over 20.
    void spawn(Picture::InstancePool& pool, int32_t value, const Tarvik::Math::Vector3& position,
               const Color& color, bool big, float rise) const;

    const Picture::Model* digit(int32_t d) const { return mDigits[d]; }
    const Picture::Model* miss() const { return mMiss; }

private:
    Picture::Container mContainer;
    Picture::Model* mDigits[kDigits];
    Picture::Model* mMiss;
};
