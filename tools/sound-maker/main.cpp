// sound-maker effect SOURCE OUT.wav | melody SOURCE OUT.ogg: makes the game's
// sound effects and music from their text sources, so the repository holds
// recipes rather than recordings.
#include "Effect.h"
#include "Melody.h"
#include "OggWriter.h"
#include "ToolFiles.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "effect" && mode != "melody") {
        std::fputs("usage: sound-maker effect SOURCE OUT.wav\n"
                   "       sound-maker melody SOURCE OUT.ogg\n",
                   stderr);
        return 2;
    }
    std::string source;
    if (!ToolFiles::readFile(argv[2], &source)) {
        std::fprintf(stderr, "sound-maker: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string error;
    std::vector<unsigned char> bytes;
    if (mode == "effect") {
        bytes = SoundMaker::effectFile(source, &error);
    } else {
        SoundMaker::Melody melody;
        if (SoundMaker::parseMelody(source, &melody, &error)) {
            bytes = SoundMaker::oggFile(SoundMaker::render(melody));
            if (bytes.empty()) {
                error = "the encoder refuses this rate and channel count";
            }
        }
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "sound-maker: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (!ToolFiles::writeFile(argv[3], bytes)) {
        std::fprintf(stderr, "sound-maker: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
