#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where the GL driver keeps what it compiles on disk, set before the window
// loads the driver. Mesa keeps a cache of its own, beside the game's program
// cache, in the user's cache folder, and maps its index file into memory: on
// a full disk the first write to that map kills the process (a bus error)
// before a frame is drawn. The driver's cache therefore lives inside the
// game's cache folder, once that is a folder with room for all the driver
// may keep there; elsewhere it is off for the run, which costs the compiles
// of the programs (the driver then offers no binaries to keep either).
//
// `folder` is the game's cache folder (empty: the user's). Returns the
// driver's folder, or empty when its cache is off. A cache the player has
// turned off stays off.
std::string placeDriverCache(const std::string& folder = {});

// The most the driver keeps in its folder, and the free space its disk must
// have besides, in bytes.
inline constexpr std::uint64_t kDriverCacheSize = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kDriverCacheRoom = std::uint64_t{64} << 20;

} // namespace platform
