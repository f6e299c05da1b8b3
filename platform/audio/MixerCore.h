#pragma once

#include "platform/audio/Format.h"

#include <mutex>
#include <vector>

namespace platform {
namespace audio {

class Buffer;

// What the mixer and its buffers share. One lock guards all of it and every
// buffer's state: the game thread and the device's callback both come here.
struct MixerCore {
    std::mutex mutex;
    std::vector<Buffer*> buffers;
    std::vector<float> sum; // scratch of mix, kept to spare the callback an allocation
    int outputRate = kOutputRate;
    int lookAheadFrames = 0;
    Format primaryFormat;
};

} // namespace audio
} // namespace platform
