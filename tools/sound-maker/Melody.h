#pragma once

#include "OggWriter.h"
#include "ToneSynth.h"

#include <string>
#include <vector>

namespace SoundMaker {

// A melody source, one statement per line ("//" starts a comment):
//   tempo BPM            beats per minute (120 when absent)
//   rate HZ, channels N  the track's format (44 100 Hz mono when absent)
//   loop BEAT            where the track's loop begins; no note may sound
//                        across it, so the jump from the end back to it is
//                        seamless
//   voice NAME SETTINGS  an instrument in tone-synth's settings (shape,
//                        level, attack, release)
//   NAME NOTES           notes appended to that voice's line: c4, f#3, bb5
//                        or r (a rest), one beat long, or *N, /N, *N/M beats;
//                        "|" marks bars and is skipped
// The track lasts until the longest voice's last note ends.
struct Melody {
    struct Note {
        double start = 0.0; // beats
        double length = 1.0;
        double frequency = 0.0; // 0: a rest
        int line = 0;           // of the source, for messages
    };
    struct Voice {
        std::string name;
        ToneSynth::Tone tone;
        double end = 0.0; // beats
        std::vector<Note> notes;
        std::vector<std::string> names; // each note as written
    };

    int tempo = 120;
    int rate = 44100;
    int channels = 1;
    double loop = 0.0;
    std::vector<Voice> voices;

    double beats() const;
};

// False with a message naming the line on a bad statement.
bool parseMelody(const std::string& source, Melody* melody, std::string* error);

// Hz of a note name ("a4" is 440, equal temperament); 0 for a rest, -1 when
// the name is not a note.
double noteFrequency(const std::string& name);

Pcm render(const Melody& melody);

} // namespace SoundMaker
