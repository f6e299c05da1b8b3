// Ogg decoding as the music task does it (64 KiB blocks of 4 KiB reads, the
// loop with its cross-fade, the ring writes) on the demo title track, against
// a bare ov_read loop over the same bytes. Prints each as a multiple of real
// time and the task's speed as a share of the bare loop's.

#include "interface/music/BGMStream.h"
#include "interface/music/BGMTrack.h"
#include "interface/music/OggBGM.h"
#include "interface/music/OggDecoderInMemory.h"

#include "ManagerImpl.h"
#include "support/SpeedReporter.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kTrack = "bgm/title.ogg";

struct Memory {
    std::vector<char> bytes;
    std::size_t position = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source)
{
    Memory* m = static_cast<Memory*>(source);
    const size_t n = std::min(count, (m->bytes.size() - m->position) / size);
    std::memcpy(out, m->bytes.data() + m->position, n * size);
    m->position += n * size;
    return n;
}

// The reference: vorbisfile over the file in memory, read to the end in
// 4 KiB calls, as plainly as the library allows.
void BM_BareOvRead(benchmark::State& state)
{
    Memory memory;
    std::ifstream in(kTrack, std::ios::binary);
    memory.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::vector<char> buffer(4096);
    int64_t decoded = 0;
    for (auto _ : state) {
        memory.position = 0;
        OggVorbis_File file;
        const ov_callbacks callbacks = {readMemory, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("the track does not open");
            return;
        }
        int section = 0;
        long got;
        while ((got = ov_read(&file, buffer.data(), 4096, 0, 2, 1, &section)) > 0) {
            decoded += got;
        }
        ov_clear(&file);
    }
    state.SetBytesProcessed(decoded);
}
BENCHMARK(BM_BareOvRead)->Unit(benchmark::kMillisecond);

int gBytesPerSecond = 0;

// The music task stepped by hand as the music thread steps it: between two
// steps the mixer (outside the timing) plays half a block away, so the task
// decodes a block, with its loop and cross-fade, every other step. A run in
// which the track stops decoding is refused rather than timed.
void BM_MusicTask(benchmark::State& state)
{
    if (gBytesPerSecond <= 0) {
        state.SkipWithError("the track does not open");
        return;
    }
    platform::audio::Mixer mixer(44100, 1024);
    Tarvik::Sound::createManagerOnMixer(mixer);
    Array2D<BGMTrack> tracks(1);
    BGMTrack* track = tracks.element(0);
    track->name.assign("title");
    track->path.assign(kTrack);
    track->loop = 0.0;
    {
        OggBGM::Thread task;
        task.setVolume(100);
        task.request(track);
        for (int i = 0; i < 5000 && task.current() != track; ++i) {
            task.step();
            Tarvik::Threading::sleep(1);
        }
        const int halfBlock = BGMStream::kBlockSize / 2;
        const int frames = static_cast<int>(int64_t(halfBlock) * mixer.outputRate() / gBytesPerSecond);
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
        double played = 0.0;
        double last = task.position();
        for (auto _ : state) {
            state.PauseTiming();
            mixer.mix(out.data(), frames);
            state.ResumeTiming();
            task.step();
            const double now = task.position();
            played += now >= last ? now - last : now;
            last = now;
        }
        const double expected = double(state.iterations()) * halfBlock / gBytesPerSecond;
        if (played < 0.5 * expected) {
            state.SkipWithError("the task stopped decoding");
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * halfBlock);
    }
    Tarvik::Sound::Manager::destroy();
}
BENCHMARK(BM_MusicTask)->Unit(benchmark::kMicrosecond);

class MusicReporter : public SpeedReporter {
public:
    explicit MusicReporter(int bytesPerSecond) : mBytesPerSecond(bytesPerSecond) {}

    void Finalize() override
    {
        SpeedReporter::Finalize();
        const double bare = speed("BM_BareOvRead");
        const double task = speed("BM_MusicTask");
        if (bare <= 0.0 || task <= 0.0 || mBytesPerSecond <= 0) {
            return;
        }
        const double realTime = mBytesPerSecond / 1e6;
        std::printf("bare ov_read   %8.1f x real time\n", bare / realTime);
        std::printf("music task     %8.1f x real time  = %.3f of the bare loop\n", task / realTime, task / bare);
    }

private:
    int mBytesPerSecond;
};

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::current_path(TARVIK_DATA_TREE);
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    int bytesPerSecond = 0;
    {
        OggDecoderInMemory decoder;
        decoder.openFile(kTrack);
        bytesPerSecond = decoder.bytesPerSecond();
    }
    gBytesPerSecond = bytesPerSecond;
    benchmark::Initialize(&argc, argv);
    MusicReporter reporter(bytesPerSecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
    return 0;
}
