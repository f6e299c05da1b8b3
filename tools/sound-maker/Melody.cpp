/*
 * Reads a melody source into voices of timed notes and mixes them down to 16-bit samples. The
 * parser places each note in beats at the running end of its voice, and checks the loop point
 * after the last line. The renderer turns beats into frames, has each sounding note synthesized
 * alone, and adds it to one shared mix that is clamped at the end. It relies on the ranges the
 * parser enforces, such as a tempo of at least 1, since it divides by tempo and rate.
 */
#include "Melody.h"

#include "Effect.h"
#include "ToolNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace SoundMaker {

namespace {

// The longest note, in beats, and the finest division of one; the latest
// loop point.
constexpr double kLongestNote = 64;
constexpr double kLongestLoop = 100000;

// "c4*3/2" -> the note's name and its length in beats; empty when read, else
// what refuses the length.
std::string readNote(const std::string& word, std::string* name, double* length)
{
    // For "c4*3/2" the cut is at 2: the name is "c4", the count "3" and the rest "/2", which gives
    // 3 / 2 = 1.5 beats. A bare "c4" keeps the length 1.
    std::size_t cut = word.find_first_of("*/");
    *name = word.substr(0, cut);
    *length = 1.0;
    if (cut == std::string::npos) {
        return std::string();
    }
    std::string rest = word.substr(cut);
    if (rest[0] == '*') {
        std::size_t slash = rest.find('/');
        // Without a slash the count runs to the end of the word.
        const std::string times = rest.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        if (std::string refusal = ToolNumbers::readDecimal(times, "*N of " + word, 1, kLongestNote, length);
            !refusal.empty()) {
            return refusal;
        }
        if (slash == std::string::npos) {
            return std::string();
        }
        rest = rest.substr(slash);
    }
    // "c4/4" comes here directly with the length still 1 and gives 0.25. The lower bound of 1
    // rules out a division by zero.
    double divisor = 0.0;
    if (std::string refusal = ToolNumbers::readDecimal(rest.substr(1), "/N of " + word, 1, kLongestNote, &divisor);
        !refusal.empty()) {
        return refusal;
    }
    *length /= divisor;
    return std::string();
}

long long frameAt(double beats, const Melody& melody)
{
    // Beats count from the start of the track and are rounded once, so rounding errors do not add
    // up and a note ends on the very frame where the next begins. One beat at tempo 120 and 44100
    // Hz is 22050 frames.
    return std::llround(beats * 60.0 * melody.rate / melody.tempo);
}

} // namespace

double Melody::beats() const
{
    // Trailing rests count, since they move a voice's end too; without voices the length is 0.
    double end = 0.0;
    for (const Voice& v : voices) {
        end = std::max(end, v.end);
    }
    return end;
}

double noteFrequency(const std::string& name)
{
    if (name == "r") {
        return 0.0;
    }
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g above c
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') {
        return -1.0;
    }
    int semitone = steps[name[0] - 'a'];
    std::size_t i = 1;
    // The first letter is the note and only the second can be a sign, so "bb5" is b flat in octave
    // 5 while "b4" is a plain b. A flat needs something after it, which leaves text for the
    // octave.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --semitone;
        ++i;
    }
    std::int64_t octave = 0;
    if (!ToolNumbers::readWhole(name.substr(i), "the octave", 0, 9, &octave).empty()) {
        return -1.0;
    }
    // a4 gives 12 * 5 + 9 = 69, the reference at 440 Hz, and c4 gives 60. A sign may leave the
    // octave: "cb4" is 59, the same as "b3".
    const int midi = 12 * (static_cast<int>(octave) + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool parseMelody(const std::string& source, Melody* melody, std::string* error)
{
    *melody = Melody();
    const auto lines = sourceLines(source);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& words = lines[n];
        if (words.empty()) {
            continue;
        }
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        const std::string& key = words[0];
        // Beats per minute, the track's sample rate and channels; the loop
        // point a beat, which may fall within one.
        const struct {
            const char* key;
            std::int64_t low;
            std::int64_t high;
            int* value;
        } numbers[] = {
            {"tempo", 1, 600, &melody->tempo},
            {"rate", 8000, 192000, &melody->rate},
            {"channels", 1, 2, &melody->channels},
        };
        const auto number =
            std::find_if(std::begin(numbers), std::end(numbers), [&](const auto& n) { return key == n.key; });
        if (number != std::end(numbers) || key == "loop") {
            if (words.size() != 2) {
                *error = at + key + " takes one number";
                return false;
            }
            // The three table settings are read as whole numbers and stored through their pointer
            // below; the loop point is a decimal and is written to the melody directly.
            std::int64_t whole = 0;
            const std::string refusal = number != std::end(numbers)
                                            ? ToolNumbers::readWhole(words[1], key, number->low, number->high, &whole)
                                            : ToolNumbers::readDecimal(words[1], key, 0, kLongestLoop, &melody->loop);
            if (!refusal.empty()) {
                *error = at + refusal;
                return false;
            }
            if (number != std::end(numbers)) {
                *number->value = static_cast<int>(whole);
            }
            continue;
        }
        if (key == "voice") {
            if (words.size() < 2) {
                *error = at + "a voice needs a name";
                return false;
            }
            Melody::Voice voice;
            voice.name = words[1];
            for (std::size_t i = 2; i < words.size(); ++i) {
                std::string message;
                if (!ToneSynth::parseSetting(words[i], &voice.tone, &message)) {
                    *error = at + message;
                    return false;
                }
            }
            melody->voices.push_back(voice);
            continue;
        }
        // The search covers the voices declared so far, so a voice statement must come before the
        // notes that use its name.
        auto voice = std::find_if(melody->voices.begin(), melody->voices.end(),
                                  [&](const Melody::Voice& v) { return v.name == key; });
        if (voice == melody->voices.end()) {
            *error = at + "unknown statement or voice: " + key;
            return false;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "|") {
                continue;
            }
            Melody::Note note;
            std::string name;
            if (std::string refusal = readNote(words[i], &name, &note.length); !refusal.empty()) {
                *error = at + refusal;
                return false;
            }
            // Only a negative result is an error; 0 is a rest and is kept as a note, so that it
            // takes up time.
            if ((note.frequency = noteFrequency(name)) < 0.0) {
                *error = at + "not a note: " + words[i];
                return false;
            }
            // The voice's end is where its next note starts, also across source lines: "c4 d4/2
            // e4" in a new voice starts at 0, 1 and 1.5 and leaves the end at 2.5.
            note.start = voice->end;
            note.line = static_cast<int>(n + 1);
            voice->end += note.length;
            voice->notes.push_back(note);
            voice->names.push_back(words[i]);
        }
    }
    // Checked once the loop point is known, wherever it is stated.
    for (const Melody::Voice& voice : melody->voices) {
        for (std::size_t i = 0; i < voice.notes.size(); ++i) {
            const Melody::Note& note = voice.notes[i];
            // With the loop at 4, a note from 3 to 5 is refused, while 3 to 4 and 4 to 5 pass. A
            // rest may cross, as nothing sounds in it.
            if (note.frequency > 0.0 && note.start < melody->loop && note.start + note.length > melody->loop) {
                *error = "line " + std::to_string(note.line) + ": " + voice.names[i] + " sounds across the loop point";
                return false;
            }
        }
    }
    // A loop at 0 is the start of the track and passes even when there are no notes.
    if (melody->loop > 0.0 && melody->loop >= melody->beats()) {
        *error = "the loop point lies at or past the end";
        return false;
    }
    return true;
}

Pcm render(const Melody& melody)
{
    Pcm pcm;
    pcm.rate = melody.rate;
    pcm.channels = melody.channels;
    const long long frames = frameAt(melody.beats(), melody);
    std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
    for (const Melody::Voice& voice : melody.voices) {
        for (const Melody::Note& note : voice.notes) {
            if (note.frequency <= 0.0) {
                continue;
            }
            // The voice lends its sound, but the format is forced: the mixing below reads two
            // bytes per sample of a single channel, whatever the voice's settings say.
            ToneSynth::Tone tone = voice.tone;
            tone.rate = melody.rate;
            tone.bits = 16;
            tone.channels = 1;
            tone.pitch = note.frequency;
            const long long first = frameAt(note.start, melody);
            const long long last = frameAt(note.start + note.length, melody);
            // Cutting down to whole milliseconds keeps a note from being asked to run into the
            // next one: 7350 frames at 44100 Hz become 166 ms, not 167. Very short notes still get
            // 1 ms.
            tone.milliseconds = static_cast<int>(std::max<long long>(1, (last - first) * 1000 / melody.rate));
            const auto bytes = ToneSynth::synthesize(tone);
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const long long at = first + static_cast<long long>(i / 2);
                // A note raised to 1 ms can reach past the last frame, so what lies beyond the mix
                // is dropped.
                if (at >= frames) {
                    break;
                }
                // The low byte comes first, and the cast restores the sign: 0xff 0xff is 65535,
                // which becomes -1. Adding in double lets loud voices overlap without wrapping.
                mix[static_cast<std::size_t>(at)] += static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
            }
        }
    }
    pcm.samples.reserve(static_cast<std::size_t>(frames * pcm.channels));
    for (double v : mix) {
        // Clipping happens once, on the full sum: two voices at 20000 make 40000, which becomes
        // 32767. Each mixed value is then repeated for every channel.
        const auto s = static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L));
        for (int c = 0; c < pcm.channels; ++c) {
            pcm.samples.push_back(s);
        }
    }
    return pcm;
}

} // namespace SoundMaker
