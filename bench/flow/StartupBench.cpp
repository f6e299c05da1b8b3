// The game's start-up: the processor time (user and system, every thread of
// the process) from the start of a process to the end of the game's third
// frame, offscreen, through the whole-game driver with every frame drawn,
// and the peak resident memory there, at the title. The reference is a bare
// SDL window with an OpenGL 3.3 core context of the same size, opened,
// cleared, swapped and closed. Each iteration is a fresh process forked
// before any window or context exists, so both start from the same state.
// Prints the game's figures and their ratio to the reference; a longer
// --benchmark_min_time (say 5) averages more starts.

#include "GameDriver.h"

#include "support/Forked.h"
#include "support/TimeReporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The configured window of a first start.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 3;

struct Figures {
    double seconds = 0.0; // processor time
    double peakMegabytes = 0.0;
};

Figures ownFigures()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Figures figures;
    figures.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return figures;
}

// The child's own start: what it spent before the part that is measured
// (the driver copying its run folder) is taken off. The process ends at once,
// so the driver's copy of the run folder, when given, goes here.
void report(int fd, Figures before, const std::filesystem::path& folder = {})
{
    Figures figures = ownFigures();
    figures.seconds -= before.seconds;
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    ssize_t written = write(fd, &figures, sizeof figures);
    _exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
}

void runGame(int fd)
{
    GameDriver driver;
    driver.setDrawnOnlyForShots(false);
    driver.setFrameLimit(kFrames + 1);
    const Figures before = ownFigures();
    driver.at(kFrames, [fd, before, &driver] { report(fd, before, driver.folder()); });
    driver.run();
    _exit(2);
}

void runBareContext(int fd)
{
    const Figures before = ownFigures();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        _exit(3);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        _exit(4);
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    report(fd, before);
}

// One measured process; false when it failed.
bool measure(void (*child)(int), Figures* figures)
{
    std::string bytes;
    if (!runForked(child, &bytes) || bytes.size() != sizeof *figures) {
        return false;
    }
    std::memcpy(figures, bytes.data(), sizeof *figures);
    return true;
}

double gPeak[2] = {0.0, 0.0};

void timeStarts(benchmark::State& state, void (*child)(int), int which)
{
    for (auto _ : state) {
        Figures figures;
        if (!measure(child, &figures)) {
            state.SkipWithError("the measured process failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
        gPeak[which] = figures.peakMegabytes > gPeak[which] ? figures.peakMegabytes : gPeak[which];
    }
}

// A start run to its end, which writes the linked programs into the cache
// folder, as the first start on a machine does: they are written a few
// seconds after the frames that link them or at the end of the run, never by
// the measured starts, which end at their third frame.
void runGameToItsEnd(int)
{
    GameDriver driver;
    driver.setDrawnOnlyForShots(false);
    driver.setFrameLimit(kFrames + 1);
    _exit(driver.run() == 0 ? 0 : 2);
}

void BM_GameToThirdFrame(benchmark::State& state)
{
    std::string ignored;
    if (!runForked(runGameToItsEnd, &ignored)) {
        state.SkipWithError("the first start failed");
        return;
    }
    timeStarts(state, runGame, 0);
}
BENCHMARK(BM_GameToThirdFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareContextReference(benchmark::State& state)
{
    timeStarts(state, runBareContext, 1);
}
BENCHMARK(BM_BareContextReference)->UseManualTime()->Unit(benchmark::kMillisecond);

class StartupReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double game = ns("BM_GameToThirdFrame/manual_time");
        const double bare = ns("BM_BareContextReference/manual_time");
        if (game <= 0.0 || bare <= 0.0) {
            return;
        }
        std::printf("start-up to the third frame: %.0f ms of processor time, peak %.0f MB; bare context %.0f ms, "
                    "peak %.0f MB; ratio %.2f\n",
                    game / 1e6, gPeak[0], bare / 1e6, gPeak[1], game / bare);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    StartupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
