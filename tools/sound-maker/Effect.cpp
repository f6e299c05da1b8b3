/*
 * Turns a sound effect's text into a WAV file by joining the samples of its tones and pauses in
 * line order. The source is cut into words per line, each line that has words fills a fresh tone,
 * and the samples gather in one buffer that becomes the WAV data at the end. The first such line
 * fixes the format for the rest. On an error the result is empty and the message is set.
 */
#include "Effect.h"

#include <sstream>

namespace SoundMaker {

std::vector<std::vector<std::string>> sourceLines(const std::string& source)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t comment = line.find("//");
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::vector<std::string> out;
        std::string word;
        while (words >> word) {
            out.push_back(word);
        }
        // Blank and comment lines stay as empty entries, so that entry n is line n + 1 in
        // messages.
        lines.push_back(out);
    }
    return lines;
}

std::vector<unsigned char> effectFile(const std::string& source, std::string* error)
{
    std::vector<unsigned char> samples;
    ToneSynth::Tone format;
    bool haveFormat = false;
    const auto lines = sourceLines(source);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& words = lines[n];
        if (words.empty()) {
            continue;
        }
        // A rest takes the same settings as a tone, and as the first line it sets the format too.
        const bool rest = words[0] == "rest";
        // Each tone starts from the defaults in the first tone's format.
        ToneSynth::Tone tone;
        if (haveFormat) {
            tone.rate = format.rate;
            tone.bits = format.bits;
            tone.channels = format.channels;
        }
        for (std::size_t i = rest ? 1 : 0; i < words.size(); ++i) {
            std::string message;
            if (!ToneSynth::parseSetting(words[i], &tone, &message)) {
                *error = "line " + std::to_string(n + 1) + ": " + message;
                return {};
            }
        }
        if (haveFormat && (tone.rate != format.rate || tone.bits != format.bits || tone.channels != format.channels)) {
            *error = "line " + std::to_string(n + 1) + ": rate, bits and channels must stay those of the first tone";
            return {};
        }
        if (!haveFormat) {
            format = tone;
            haveFormat = true;
        }
        if (rest) {
            // Dividing by 1000 before the channels and bytes come in cuts the pause to whole
            // frames. 100 ms at 44100 Hz, mono, 16 bits is 4410 frames, or 8820 bytes. The long
            // long keeps rate times milliseconds from overflowing an int.
            const std::size_t bytes = static_cast<std::size_t>(
                static_cast<long long>(tone.rate) * tone.milliseconds / 1000 * tone.channels * tone.bits / 8);
            // 8-bit WAV samples are unsigned, with silence at 0x80; 16-bit ones are signed, with
            // silence at 0.
            samples.insert(samples.end(), bytes, tone.bits == 8 ? 0x80 : 0);
        } else {
            const auto part = ToneSynth::synthesize(tone);
            samples.insert(samples.end(), part.begin(), part.end());
        }
    }
    if (!haveFormat || samples.empty()) {
        *error = "no tone";
        return {};
    }
    return ToneSynth::wavFile(format, samples);
}

} // namespace SoundMaker
