#pragma once

namespace Tarvik {
namespace Threading {

// Suspends the calling thread for that many milliseconds; 0 only yields.
void sleep(int milliseconds);

} // namespace Threading
} // namespace Tarvik
