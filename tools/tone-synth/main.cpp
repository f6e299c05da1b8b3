// tone-synth OUT.wav [key=value ...]: writes a synthesised tone as a WAV file,
// so the game's sound effects are kept as recipes rather than recordings.
#include "ToneSynth.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: tone-synth OUT.wav [shape=sine|square|triangle|saw|noise] [freq=HZ] [to=HZ] [ms=N]\n"
                   "                  [rate=HZ] [bits=8|16] [channels=1|2] [level=PERCENT] [attack=MS] [release=MS]\n",
                   stderr);
        return 2;
    }
    ToneSynth::Tone tone;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!ToneSynth::parseSetting(argv[i], &tone, &error)) {
            std::fprintf(stderr, "tone-synth: %s\n", error.c_str());
            return 2;
        }
    }
    std::vector<unsigned char> file = ToneSynth::wavFile(tone, ToneSynth::synthesize(tone));
    // Written beside the target and renamed over it, so a failed run leaves
    // any earlier file whole.
    std::string temporary = std::string(argv[1]) + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "tone-synth: cannot write %s\n", temporary.c_str());
        return 1;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "tone-synth: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
