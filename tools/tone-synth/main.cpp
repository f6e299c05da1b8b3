// tone-synth OUT.wav [key=value ...]: writes a synthesised tone as a WAV file,
// so the game's sound effects are kept as recipes rather than recordings.
#include "ToneSynth.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

const char* const kUsage =
    "usage: tone-synth OUT.wav [shape=sine|square|triangle|saw|noise] [freq=HZ] [to=HZ] [ms=N]\n"
    "                  [rate=HZ] [bits=8|16] [channels=1|2] [level=PERCENT] [attack=MS] [release=MS]\n"
    "Writes a synthesised tone as a WAV file.\n"
    "exit: 0 written; 1 OUT.wav not written (named on standard error); 2 usage, a setting\n"
    "refused with its reason; 3 fatal end\n";

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    ToneSynth::Tone tone;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!ToneSynth::parseSetting(argv[i], &tone, &error)) {
            std::fprintf(stderr, "tone-synth: %s\n", error.c_str());
            return ToolCommand::usageError(kUsage);
        }
    }
    // Written beside the target and renamed over it, so a failed run leaves
    // any earlier file whole.
    if (!ToolFiles::writeFile(argv[1], ToneSynth::wavFile(tone, ToneSynth::synthesize(tone)))) {
        std::fprintf(stderr, "tone-synth: cannot write %s\n", argv[1]);
        return ToolCommand::kRefused;
    }
    return ToolCommand::kDone;
}
