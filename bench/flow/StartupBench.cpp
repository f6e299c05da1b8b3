// The game's start-up: the processor time (user and system, every thread of
// the process) from the start of a process to the title's menu, offscreen,
// through the whole-game driver with every frame drawn (x pressed on the
// second frame, the end of the frame after the one that first drew the
// menu), and the peak resident memory there. Two starts: a warm one, whose
// cache folder a start run to its end has filled, and a first start, whose
// cache folder is new and empty at every start, as on a new machine; each
// cache folder is the bench's own, made before and removed after. The
// reference is a bare SDL window with an OpenGL 3.3 core context of the same
// size, opened, three floor frames (a back buffer as the game's, cleared and
// resolved into the window, and swapped) and closed. Each
// iteration is a fresh process forked before any window or context exists,
// so all start from the same state. Prints the game's figures and their
// ratios to the reference; a longer --benchmark_min_time (say 5) averages
// more starts.

#include "GameDriver.h"
#include "GameSwitches.h"
#include "TitlePlayer.h"

#include "support/Forked.h"
#include "support/OwnFolder.h"
#include "support/TimeReporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The configured window of a first start.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The reference's frames, and the samples of the game's default
// antialiasing.
constexpr int kFrames = 3;
constexpr int kSamples = 4;
// The frame whose update shows the title's menu; the menu's first frame is
// the next one, measured at the end of the one after.
constexpr int kMenuPress = 2;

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
    driver.press(Buttons::kDecide, kMenuPress);
    const Figures before = ownFigures();
    int shown = 0;
    driver.everyFrame([fd, before, &driver, &shown](int frame) {
        const TitleScreen* title = TitlePlayer::title();
        if (shown == 0 && title != nullptr && title->isActive()) {
            shown = frame;
        }
        if (shown != 0 && frame == shown + 2) {
            report(fd, before, driver.folder());
        }
    });
    driver.setFrameLimit(kMenuPress + 10);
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
    // The floor of the game's frame: its back buffer of the window's size,
    // with the samples of its default antialiasing and a depth and stencil
    // buffer, cleared and resolved into the window.
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        _exit(5);
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    for (int frame = 0; frame < kFrames; ++frame) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
    }
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    report(fd, before);
}

// A cache folder of the bench's own, empty, gone with the object; the
// processes forked while it stands take it as theirs.
class OwnCacheFolder {
public:
    OwnCacheFolder()
    {
        if (!mFolder.path().empty()) {
            setenv("XDG_CACHE_HOME", mFolder.path().c_str(), 1);
        }
    }
    ~OwnCacheFolder()
    {
        if (mPrevious.has_value()) {
            setenv("XDG_CACHE_HOME", mPrevious->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    OwnCacheFolder(const OwnCacheFolder&) = delete;
    OwnCacheFolder& operator=(const OwnCacheFolder&) = delete;
    bool made() const { return !mFolder.path().empty(); }

private:
    static std::optional<std::string> previous()
    {
        const char* value = std::getenv("XDG_CACHE_HOME");
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    std::optional<std::string> mPrevious = previous();
    OwnFolder mFolder{"tarvik-start-cache"};
};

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

enum Start { kWarm, kFirst, kBare, kStarts };
double gPeak[kStarts] = {};

void keepPeak(Start which, const Figures& figures)
{
    gPeak[which] = figures.peakMegabytes > gPeak[which] ? figures.peakMegabytes : gPeak[which];
}

void timeStarts(benchmark::State& state, void (*child)(int), Start which)
{
    for (auto _ : state) {
        Figures figures;
        if (!measure(child, &figures)) {
            state.SkipWithError("the measured process failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
        keepPeak(which, figures);
    }
}

// Whether the GL driver's cache in the cache folder of the environment holds
// the code the game has it make ahead, which a file there tells.
bool driverPrepared()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(cache != nullptr ? cache : "") / "tarvik/driver",
                                             error)) {
        if (entry.path().filename().string().rfind("prepared-", 0) == 0) {
            return true;
        }
    }
    return false;
}

// Set by --startup_smoke: the filling start ends at the title's menu, the
// driver's code made ahead or not.
bool gSmoke = false;

// A start run to its end, as the first start on a machine that the player
// leaves at the title's menu for a while: it writes the linked programs into
// the cache folder (a few seconds after the frames that link them, or at the
// end of the run), and has the driver make ahead what it generates for each
// program and set of states, which the title's menu begins and a file marks
// as made; the measured starts end at the title's menu.
void runGameToItsEnd(int)
{
    GameDriver driver;
    driver.setDrawnOnlyForShots(false);
    driver.press(Buttons::kDecide, kMenuPress);
    driver.everyFrame([&driver](int frame) {
        if (frame > kMenuPress + 10 && (gSmoke || driverPrepared())) {
            driver.setFrameLimit(frame + 1);
        }
    });
    driver.setFrameLimit(20000);
    _exit(driver.run() == 0 && (gSmoke || driverPrepared()) ? 0 : 2);
}

void BM_WarmStartToMenu(benchmark::State& state)
{
    OwnCacheFolder folder;
    std::string ignored;
    if (!folder.made() || !runForked(runGameToItsEnd, &ignored)) {
        state.SkipWithError("the first start failed");
        return;
    }
    timeStarts(state, runGame, kWarm);
}
BENCHMARK(BM_WarmStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstStartToMenu(benchmark::State& state)
{
    for (auto _ : state) {
        OwnCacheFolder folder;
        Figures figures;
        if (!folder.made() || !measure(runGame, &figures)) {
            state.SkipWithError("the measured process failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
        keepPeak(kFirst, figures);
    }
}
BENCHMARK(BM_FirstStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareContextReference(benchmark::State& state)
{
    timeStarts(state, runBareContext, kBare);
}
BENCHMARK(BM_BareContextReference)->UseManualTime()->Unit(benchmark::kMillisecond);

class StartupReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double warm = ns("BM_WarmStartToMenu/manual_time");
        const double first = ns("BM_FirstStartToMenu/manual_time");
        const double bare = ns("BM_BareContextReference/manual_time");
        if (bare <= 0.0) {
            return;
        }
        std::printf("bare context and %d frames: %.0f ms of processor time, peak %.0f MB\n", kFrames, bare / 1e6,
                    gPeak[kBare]);
        const char* const names[2] = {"warm start", "first start"};
        const double starts[2] = {warm, first};
        for (int which = 0; which < 2; ++which) {
            if (starts[which] > 0.0) {
                std::printf("%s to the title's menu: %.0f ms of processor time, peak %.0f MB; ratio %.2f\n",
                            names[which], starts[which] / 1e6, gPeak[which], starts[which] / bare);
            }
        }
        if (warm > 0.0 && first > 0.0) {
            std::printf("first start against the warm one: %.2f\n", first / warm);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The game runs as the benchmark sets it up, whatever switches the shell holds.
    GameSwitches::clear();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup_smoke") == 0) {
            gSmoke = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    StartupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
