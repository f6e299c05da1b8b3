/*
 * Turns the description of a tone into PCM samples and wraps samples in a WAV file. A Tone is
 * filled one key=value setting at a time; synthesis then steps a phase through the chosen
 * waveform, scales each value by the attack and release ramps and the level, and writes
 * interleaved 8- or 16-bit frames. The WAV header takes its rate, channels and bits from the Tone,
 * so it has to be the one the samples were made with.
 */
#include "ToneSynth.h"
#include "ToolNumbers.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace ToneSynth {

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    putLittleEndian(out, v, 4);
}

void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    putLittleEndian(out, v, 2);
}

// One period of the shape at phase 0..1, in -1..1.
double waveform(Shape shape, double phase, std::uint32_t* noise)
{
    // The phase has to be below 1 for the shapes to stay in range. Noise ignores it, and so the
    // frequency too, and moves its own state on by one step per call.
    switch (shape) {
    case Shape::sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Shape::square:
        return phase < 0.5 ? 1.0 : -1.0;
    case Shape::triangle:
        // Starts at -1, crosses 0 at a quarter, peaks at 1 halfway and falls back.
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Shape::saw:
        return 2.0 * phase - 1.0;
    case Shape::noise:
        // xorshift32: the same noise on every machine.
        *noise ^= *noise << 13;
        *noise ^= *noise >> 17;
        *noise ^= *noise << 5;
        // Dividing by 2 to the 31st maps the 32-bit state onto -1 to 1.
        return static_cast<double>(*noise) / 2147483648.0 - 1.0;
    }
    return 0.0;
}

} // namespace

// Lowest byte first whatever the machine's own order: 0x1234 in two bytes gives 34, 12. At most 4
// bytes, as a larger shift would exceed the value's width.
void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

bool parseSetting(const std::string& setting, Tone* tone, std::string* error)
{
    // Splits at the first equals sign; a later one stays in the value.
    std::size_t equals = setting.find('=');
    if (equals == std::string::npos) {
        *error = "expected key=value: " + setting;
        return false;
    }
    std::string key = setting.substr(0, equals);
    std::string value = setting.substr(equals + 1);
    if (key == "shape") {
        static const struct {
            const char* name;
            Shape shape;
        } shapes[] = {{"sine", Shape::sine},
                      {"square", Shape::square},
                      {"triangle", Shape::triangle},
                      {"saw", Shape::saw},
                      {"noise", Shape::noise}};
        for (const auto& s : shapes) {
            if (value == s.name) {
                tone->shape = s.shape;
                return true;
            }
        }
        *error = "unknown shape: " + value;
        return false;
    }
    // Each row ties a key to its field and inclusive range. The field is written only after the
    // value passes, so a refused setting leaves the tone as it was.
    struct {
        const char* key;
        int* field;
        int low;
        int high;
    } numbers[] = {{"freq", &tone->frequency, 1, 20000},   {"to", &tone->endFrequency, 1, 20000},
                   {"ms", &tone->milliseconds, 1, 600000}, {"rate", &tone->rate, 100, 200000},
                   {"bits", &tone->bits, 8, 16},           {"channels", &tone->channels, 1, 2},
                   {"level", &tone->level, 0, 100},        {"attack", &tone->attack, 0, 600000},
                   {"release", &tone->release, 0, 600000}};
    for (const auto& n : numbers) {
        if (key == n.key) {
            std::int64_t read = 0;
            *error = ToolNumbers::readWhole(value, key, n.low, n.high, &read);
            // The range 8 to 16 alone would let 9 to 15 through.
            if (error->empty() && key == "bits" && read != 8 && read != 16) {
                *error = ToolNumbers::refusal(key, "8 or 16", value);
            }
            if (!error->empty()) {
                return false;
            }
            *n.field = static_cast<int>(read);
            return true;
        }
    }
    *error = "unknown setting: " + key;
    return false;
}

std::vector<unsigned char> synthesize(const Tone& tone)
{
    // Worked out in 64 bits: the highest rate and length multiply to 120,000,000,000. Part frames
    // are dropped, so 10 ms at 22050 gives 220.
    const std::int64_t frames = static_cast<std::int64_t>(tone.rate) * tone.milliseconds / 1000;
    const std::int64_t attack = static_cast<std::int64_t>(tone.rate) * tone.attack / 1000;
    const std::int64_t release = static_cast<std::int64_t>(tone.rate) * tone.release / 1000;
    // A positive pitch overrides both frequencies and holds steady. Otherwise an end frequency of
    // 0 or less means no glide.
    const double start = tone.pitch > 0.0 ? tone.pitch : tone.frequency;
    const double end = tone.pitch > 0.0 ? tone.pitch : tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    const double peak = tone.level / 100.0;
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(frames * tone.channels * tone.bits / 8));
    // Must not be zero, which xorshift would turn into zero for ever. Starting afresh on each call
    // makes the noise repeatable.
    std::uint32_t noise = 2463534242u;
    double phase = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) {
        // A single frame would divide by zero here.
        double t = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        double envelope = 1.0;
        if (attack > 0 && i < attack) {
            envelope = static_cast<double>(i) / static_cast<double>(attack);
        }
        if (release > 0 && frames - 1 - i < release) {
            // The smaller ramp wins where attack and release overlap. The last frame comes out at
            // 0, so the tone ends in silence.
            envelope = std::min(envelope, static_cast<double>(frames - 1 - i) / static_cast<double>(release));
        }
        double value = waveform(tone.shape, phase, &noise) * envelope * peak;
        // Adding up small steps keeps the wave unbroken while the frequency glides; 440 at a rate
        // of 44000 adds 0.01 a frame.
        phase += (start + (end - start) * t) / tone.rate;
        // Keeps the phase in the 0 to 1 range that waveform needs.
        phase -= std::floor(phase);
        for (int channel = 0; channel < tone.channels; ++channel) {
            if (tone.bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so full level spans 1 to 255; 16-bit
                // ones are signed.
                out.push_back(static_cast<unsigned char>(std::lround(value * 127.0) + 128));
            } else {
                put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))));
            }
        }
    }
    return out;
}

std::vector<unsigned char> wavFile(const Tone& tone, const std::vector<unsigned char>& samples)
{
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(tone.channels * tone.bits / 8);
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    // Counts all that follows this field: 36 bytes of headers, the samples and the pad byte. Three
    // sample bytes give 40.
    put32(out, static_cast<std::uint32_t>(36 + samples.size() + samples.size() % 2));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(tone.channels));
    put32(out, static_cast<std::uint32_t>(tone.rate));
    put32(out, static_cast<std::uint32_t>(tone.rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint32_t>(tone.bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // Leaves out the pad byte, which RIFF puts after a chunk of odd length without counting it in
    // that chunk's size.
    put32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

} // namespace ToneSynth
