#include "interface/gui/NumberPictures.h"

#include "picture/color/Color.h"
#include "picture/instance/InstancePool.h"

namespace {

// Digits are searched from this slot, "miss" from the first.
constexpr int32_t kDigitSlot = 512;

} // namespace

NumberPictures::NumberPictures(const char* path)
{
    mContainer.setClampTextures(true);
    mContainer.load(path);
    for (int32_t d = 0; d < kDigits; ++d) {
        const char digitName[2] = {static_cast<char>('0' + d), '\0'};
        mDigits[d] = mContainer.findModel(digitName);
    }
    mMiss = mContainer.findModel("miss");
}

void NumberPictures::spawn(Picture::InstancePool& pool, int32_t value, const Tarvik::Math::Vector3& position,
                           const Color& color, bool big, float rise) const
{
    const float s = big ? 0.375f : 0.25f;
    auto start = [&](Picture::Model* model, int32_t fromSlot) {
        Picture::Instance* instance = pool.create(model, fromSlot);
        instance->setColor(color);
        instance->position.setVelocityXYZ(0.f, 20.f * rise, 0.f);
        instance->position.setDampingXYZ(0.f, 0.4f, 0.f);
        instance->baseState.setPosition(position);
        instance->baseState.spriteMode = 2;
        return instance;
    };
    // A document without "miss" or a digit shows nothing in its place: an
    // instance without a model would never finish and keep its slot.
    if (value < 0) {
        if (mMiss) {
            start(mMiss, 0)->scale.setValueXYZ(s, s, s);
        }
        return;
    }
    // Every int32 has at most ten digits, so no count overruns.
    int32_t count = 0;
    for (int32_t rest = value; rest > 0; rest /= 10) {
        ++count;
    }
    const int32_t spacing = static_cast<int32_t>(s * 40.f);
    int32_t rest = value;
    for (int32_t j = 0; j < count; ++j, rest /= 10) {
        if (!mDigits[rest % 10]) {
            continue;
        }
        Picture::Instance* instance = start(mDigits[rest % 10], kDigitSlot);
        instance->position.setValueXYZ(static_cast<float>(-spacing * j + ((count - 1) * spacing) / 2), 0.f, 0.f);
        const float size = j == count - 1 ? s + 0.1f : s;
        instance->scale.setValueXYZ(size, size, 1.f);
        instance->setTime(static_cast<float>(-4 * j));
    }
}
