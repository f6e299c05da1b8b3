#pragma once

#include <cstdint>

namespace Tarvik {
namespace FileIO {

// The largest file of each kind that the load thread takes, named by the
// ending of its path (any case). Each is well above the largest the game
// ships or writes, and far below the file layer's 2 GiB, so that a file too
// large for its reader counts as missing before a byte of it is read, and
// the loaded bytes never reach the error limit however the player's folder
// is filled.
inline constexpr std::int64_t kMiB = 1 << 20;
// ".txt": documents; a table of a hundred thousand records fits.
inline constexpr std::int64_t kLargestDocument = 16 * kMiB;
// ".fmf": field maps; 16 MiB holds six 32-bit layers of 830 x 830 cells.
inline constexpr std::int64_t kLargestFieldMap = 16 * kMiB;
// ".tga", ".dds": textures; a 2048 x 2048 image of 32-bit texels, or a
// 4096 x 4096 compressed one with its mip levels, fits.
inline constexpr std::int64_t kLargestTexture = 64 * kMiB;
// ".wav": sound effects, held whole in a sound buffer: three minutes of
// 16-bit mono at 44.1 kHz.
inline constexpr std::int64_t kLargestWave = 16 * kMiB;
// ".ogg": music tracks, held whole while they play.
inline constexpr std::int64_t kLargestTrack = 64 * kMiB;
// Any other ending takes the size of a document.
inline constexpr std::int64_t kLargestOther = kLargestDocument;

// The largest size of the path's kind.
std::int64_t largestFileOf(const char* path);

// The game passes over a file too large for its reader, as if it were not
// there; a checker of data must refuse it instead, and is told of each one:
// a plain file by the operating system's path (archive null), an entry by its
// name in the game's encoding and the archive's file name. One watcher at a
// time, null for none; it is called on the thread that opens the file (the
// load thread) and must not block.
using SizeRefusalWatcher = void (*)(const char* path, const char* archive, std::int64_t largest);
void watchSizeRefusals(SizeRefusalWatcher watcher);

} // namespace FileIO
} // namespace Tarvik
