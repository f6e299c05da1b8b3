#pragma once

#include <cstdint>

// The arithmetic of the music stream, kept apart from the task so that it can
// be checked on plain numbers and samples.
namespace BGMStream {

// The streaming ring: 128 KiB of 16-bit samples, refilled a block at a time
// whenever less than one block is queued ahead of the play cursor.
constexpr int32_t kRingSize = 131072;
constexpr int32_t kBlockSize = 65536;
constexpr int32_t kReadSize = 4096;

// Player decibels for a volume step n (0 .. 100 in the configuration's
// steps): -100 dB halved every 10 steps in 32-bit floats, truncated toward
// zero; n <= 0 is -100 dB, 67 and above 0 dB.
int32_t decibels(int32_t n);

// Whether the ring plays a stream of the channels and rate: 16-bit mono or
// stereo at 8 000 to 192 000 Hz.
bool isPlayable(int32_t channels, int32_t rate);

// The configuration's loudest step, which decibels plays at 0 dB.
constexpr int32_t kLoudest = 100;

// The base volume times a track's factor, truncated toward zero and held
// within 0 .. kLoudest.
int32_t scaledVolume(int32_t volume, float factor);

// Bytes written but not yet played: from the play cursor to the write
// position, around the ring's end when the write position lies behind it.
int32_t queuedBytes(int32_t playCursor, int32_t writePosition);

// The length of the next ring write from writePosition of `remaining` bytes:
// it never runs past the ring's end, the rest goes to the ring's start.
int32_t pieceLength(int32_t writePosition, int32_t remaining);

// The cross-fade length in bytes at a loop point `loopPoint` bytes into a
// block: the track's seconds at the stream's byte rate, cut to the bytes
// before the loop point and to the block room after it, in whole frames.
int32_t crossFadeBytes(int32_t bytesPerSecond, double seconds, int32_t loopPoint, int32_t frameBytes);

// Mixes the fadeBytes before the loop point with the fadeBytes after it (the
// end of the stream fades out while the loop's start fades in over it) and
// closes the gap: the block shrinks by fadeBytes. Gives the new size.
int32_t crossFade(char* block, int32_t size, int32_t loopPoint, int32_t fadeBytes);

} // namespace BGMStream
