#include "platform/gpu/Types.h"

namespace platform::gpu {

const char* resultName(Result result)
{
    switch (result) {
    case OK: return "OK";
    case INVALID_CALL: return "INVALID_CALL";
    case NOT_AVAILABLE: return "NOT_AVAILABLE";
    case OUT_OF_VIDEO_MEMORY: return "OUT_OF_VIDEO_MEMORY";
    case OUT_OF_MEMORY: return "OUT_OF_MEMORY";
    case DRIVER_INTERNAL_ERROR: return "DRIVER_INTERNAL_ERROR";
    case INVALID_DEVICE: return "INVALID_DEVICE";
    case DEVICE_LOST: return "DEVICE_LOST";
    case DEVICE_NOT_RESET: return "DEVICE_NOT_RESET";
    case UNKNOWN_ERROR: return "UNKNOWN_ERROR";
    }
    return "?";
}

} // namespace platform::gpu
