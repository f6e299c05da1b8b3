#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The processors this process may run on, one bit per processor number
// (processors 64 and up are not shown); empty when the mask cannot be read.
std::optional<std::uint64_t> processAffinityMask();

} // namespace platform
