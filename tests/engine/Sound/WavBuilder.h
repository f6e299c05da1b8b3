#pragma once

#include "ToneSynth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_sound {

// Builds WAV files chunk by chunk, so a test can lay them out any way it likes.
class WavBuilder {
public:
    // "RIFF" <size> "WAVE"; the size is patched in by bytes().
    WavBuilder();

    // A 16-byte "fmt " chunk.
    WavBuilder& format(int channels, int rate, int bits, int tag = 1);
    // A 40-byte extensible "fmt " chunk whose sub-format GUID starts with `subFormat`
    // (1 PCM, 3 float); `length` cuts the chunk's body shorter.
    WavBuilder& extensibleFormat(int channels, int rate, int bits, int subFormat = 1, int length = 40);
    // Any chunk; its length field says `claimed` when given, else the body's size.
    WavBuilder& chunk(const char* id, const std::vector<unsigned char>& body, std::int64_t claimed = -1);
    WavBuilder& data(const std::vector<unsigned char>& samples, std::int64_t claimed = -1);

    std::vector<unsigned char> bytes() const;

private:
    std::vector<unsigned char> mBytes;
};

// A sine tone of 16-bit mono samples at 44 100 Hz, full from its first frame.
ToneSynth::Tone sineTone(int frequency, int milliseconds, int level);

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace test_sound
