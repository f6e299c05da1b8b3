#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ToneSynth {

enum class Shape { sine, square, triangle, saw, noise };

// One tone: a waveform swept from one pitch to another under a linear attack
// and release, written as 8-bit unsigned or 16-bit signed PCM.
struct Tone {
    Shape shape = Shape::sine;
    int frequency = 440;   // Hz at the start
    int endFrequency = -1; // Hz at the end; -1 keeps the start pitch
    double pitch = 0.0;    // Hz with a fraction (notes of a scale); above 0 it holds from start to end
    int milliseconds = 200;
    int rate = 22050;
    int bits = 16;
    int channels = 1;
    int level = 50;   // peak, percent of full scale
    int attack = 5;   // ms
    int release = 20; // ms
};

// Reads "key=value" settings (shape, freq, to, ms, rate, bits, channels,
// level, attack, release) into the tone; false with a message on a bad one.
bool parseSetting(const std::string& setting, Tone* tone, std::string* error);

// The samples of the tone, frames interleaved.
std::vector<unsigned char> synthesize(const Tone& tone);

// Appends the low `bytes` bytes of value, least significant first, as RIFF
// files store their numbers.
void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes);

// A canonical WAV file: "RIFF", a 16-byte PCM "fmt " chunk and "data".
std::vector<unsigned char> wavFile(const Tone& tone, const std::vector<unsigned char>& samples);

} // namespace ToneSynth
