// sound-maker effect SOURCE OUT.wav | melody SOURCE OUT.ogg: makes the game's
// sound effects and music from their text sources, so the repository holds
// recipes rather than recordings.
#include "Effect.h"
#include "Melody.h"
#include "OggWriter.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

const char* const kUsage =
    "usage: sound-maker effect SOURCE OUT.wav\n"
    "       sound-maker melody SOURCE OUT.ogg\n"
    "Makes a sound effect (a tone per line in tone-synth's settings, *.sesrc) as\n"
    "WAV, or a melody (voices and notes with a tempo and a loop point, *.bgmsrc)\n"
    "as Ogg Vorbis.\n"
    "exit: 0 written; 1 SOURCE refused with its line, or OUT not written (named on\n"
    "standard error); 2 usage; 3 fatal end\n";

} // namespace

int main(int argc, char** argv)
{
    // Any code other than kGoOn ends the run before the arguments are looked at here.
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    // A wrong argument count leaves the mode empty and so ends in the usage error, which means
    // that argv[2] and argv[3] exist from here on.
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "effect" && mode != "melody") {
        return ToolCommand::usageError(kUsage);
    }
    std::string source;
    if (!ToolFiles::readSource("sound-maker", argv[2], &source)) {
        return ToolCommand::kRefused;
    }
    std::string error;
    std::vector<unsigned char> bytes;
    if (mode == "effect") {
        bytes = SoundMaker::effectFile(source, &error);
    } else {
        SoundMaker::Melody melody;
        // When parsing fails, bytes stays empty and error already names the line.
        if (SoundMaker::parseMelody(source, &melody, &error)) {
            bytes = SoundMaker::oggFile(SoundMaker::render(melody));
            // The encoder reports a refusal only by an empty result, so the message is set here.
            if (bytes.empty()) {
                error = "the encoder refuses this rate and channel count";
            }
        }
    }
    // Both modes signal failure by empty bytes, since a finished file holds at least its headers.
    if (bytes.empty()) {
        std::fprintf(stderr, "sound-maker: %s: %s\n", argv[2], error.c_str());
        return ToolCommand::kRefused;
    }
    // The output is written only after the whole conversion has succeeded, so a refused source
    // leaves an existing OUT as it was.
    if (!ToolFiles::writeFile(argv[3], bytes)) {
        std::fprintf(stderr, "sound-maker: cannot write %s\n", argv[3]);
        return ToolCommand::kRefused;
    }
    return ToolCommand::kDone;
}
