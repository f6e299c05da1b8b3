#pragma once

#include "ToneSynth.h"

#include <string>
#include <vector>

namespace SoundMaker {

// A sound effect source: one tone per line in tone-synth's settings
// ("shape=square freq=880 ms=40 level=25"), played one after another;
// "rest ms=N" is a pause; "//" starts a comment. Every tone shares the first
// one's rate, bits and channels. The WAV file, or empty with a message
// naming the line.
std::vector<unsigned char> effectFile(const std::string& source, std::string* error);

// Splits a source into its lines without comments, each cut into words.
std::vector<std::vector<std::string>> sourceLines(const std::string& source);

} // namespace SoundMaker
