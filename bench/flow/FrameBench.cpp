// The frames that block: the whole game through the whole-game driver,
// paced at its own 60 frames per second with every frame drawn, offscreen,
// along a route (frames.txt) from the title through a new game's opening,
// map changes (the world map, the village, the inn, 風見の原) and walking
// there until a random fight begins, to the fight's first command menu.
// Each frame's wall time is taken at the end of its game update. The
// reference is the median frame of the same run; each phase's longest
// frame is printed as a ratio to it. The run is made three times, each in a
// process forked for it: once on an idle machine, once with every core kept
// busy by as many spinning processes as there are cores, which are stopped
// after it, and once more idle as a first start: with a cache folder of its
// own, empty, as on a new machine or after a driver update, which the bench
// makes before the run and removes after it. The first two take the cache
// folder of the environment, which earlier runs have filled.

#include "GameDriver.h"
#include "GameSwitches.h"
#include "StoryPlayer.h"

#include "platform/gpu/Device.h"
#include "support/Forked.h"
#include "support/OwnFolder.h"
#include "support/TimeReporter.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

enum Phase { kNewGame, kMapChange, kBattleEntry, kPhases };
const char* const kPhaseNames[kPhases] = {"new game", "map change", "battle entry"};

// Each phase's spans of the route, between two of its marks; a span also
// holds the two frames after its end, whose drawing comes after the mark.
struct Span {
    Phase phase;
    const char* from;
    const char* to;
};
constexpr Span kSpans[] = {
    {kNewGame, "title", "opening"},   {kMapChange, "opening", "village"}, {kMapChange, "toInn", "inn"},
    {kMapChange, "leaveInn", "field"}, {kBattleEntry, "field", "battle"},
};
constexpr int kAfterSpan = 2;

struct Figures {
    double medianMs = 0.0;
    double longestMs[kPhases] = {};
    int longestFrame[kPhases] = {};
    int frames = 0;
    // How long the title waited for the driver's code made ahead.
    double titleWaitMs = 0.0;
    // What draws linked that the device had not made ready: each a compile
    // in the middle of play.
    unsigned long long drawnLinks = 0;
    char failure[240] = {};
};

// Set by --frames_smoke: the game as fast as it goes, to the end of the
// first map change only.
bool gSmoke = false;
constexpr const char* kSmokeEnd = "village";

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void playRoute(int fd)
{
    Figures figures;
    std::vector<double> ends; // milliseconds
    ends.reserve(20000);
    std::map<std::string, int> marks;
    {
        GameDriver driver;
        StoryPlayer player(driver, FRAMES_ROUTE);
        for (const Span& span : kSpans) {
            for (const char* name : {span.from, span.to}) {
                player.on(name, [&marks, &driver, name] {
                    marks[name] = driver.frames();
                    if (gSmoke && std::strcmp(name, kSmokeEnd) == 0) {
                        driver.setFrameLimit(driver.frames() + kAfterSpan + 1);
                    }
                });
            }
        }
        double titleShownMs = 0.0;
        player.on("titleShown", [&titleShownMs] { titleShownMs = nowMs(); });
        player.on("title", [&marks, &driver, &figures, &titleShownMs] {
            marks["title"] = driver.frames();
            figures.titleWaitMs = nowMs() - titleShownMs;
        });
        // The smoke run is only a check that the route plays.
        player.until("prepared", [] { return gSmoke || platform::gpu::preparationsUnderWay() == 0; });
        driver.setSeed(20261215);
        driver.setPaced(!gSmoke);
        driver.setDrawnOnlyForShots(false);
        driver.setFrameLimit(20000);
        player.attach();
        driver.everyFrame([&ends](int) { ends.push_back(nowMs()); });
        const int code = driver.run();
        figures.drawnLinks = platform::gpu::programsLinkedByDraws();
        const bool ended = player.finished() || (gSmoke && marks.count(kSmokeEnd));
        if (code != 0 || !player.failure().empty() || !ended) {
            std::snprintf(figures.failure, sizeof figures.failure, "the route did not finish (exit %d): %s", code,
                          player.failure().c_str());
        }
    }
    // Frame n (from 1) ended at ends[n - 1]; its time is from the end of
    // the one before.
    auto frameMs = [&ends](int n) {
        return ends[static_cast<std::size_t>(n - 1)] - ends[static_cast<std::size_t>(n - 2)];
    };
    const int last = static_cast<int>(ends.size());
    const int first = marks.count("title") ? marks["title"] + 1 : last + 1;
    std::vector<double> all;
    for (int n = first; n <= last; ++n) {
        all.push_back(frameMs(n));
    }
    if (all.empty() && figures.failure[0] == 0) {
        std::snprintf(figures.failure, sizeof figures.failure, "no frame after the title");
    }
    if (!all.empty()) {
        std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
        figures.medianMs = all[all.size() / 2];
    }
    figures.frames = static_cast<int>(all.size());
    for (const Span& span : kSpans) {
        if (!marks.count(span.from) || !marks.count(span.to)) {
            continue;
        }
        for (int n = marks[span.from] + 1; n <= std::min(last, marks[span.to] + kAfterSpan); ++n) {
            if (frameMs(n) > figures.longestMs[span.phase]) {
                figures.longestMs[span.phase] = frameMs(n);
                figures.longestFrame[span.phase] = n;
            }
        }
    }
    const ssize_t written = write(fd, &figures, sizeof figures);
    _exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
}

// As many processes as there are cores, each spinning until it is killed.
class BusyCores {
public:
    BusyCores()
    {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (pid > 0) {
                mPids.push_back(pid);
            }
        }
    }
    ~BusyCores()
    {
        for (pid_t pid : mPids) {
            kill(pid, SIGKILL);
        }
        for (pid_t pid : mPids) {
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> mPids;
};

enum Run { kIdle, kBusy, kFirstStart, kRuns };
Figures gFigures[kRuns];


void timeRoute(benchmark::State& state, Run which)
{
    for (auto _ : state) {
        std::string bytes;
        bool ran = false;
        if (which == kBusy) {
            BusyCores busy;
            ran = runForked(playRoute, &bytes);
        } else if (which == kFirstStart) {
            OwnFolder folder("tarvik-first-start");
            if (folder.path().empty()) {
                state.SkipWithError("no cache folder can be made");
                return;
            }
            ran = runForked(
                [&folder](int fd) {
                    setenv("XDG_CACHE_HOME", folder.path().c_str(), 1);
                    playRoute(fd);
                },
                &bytes);
        } else {
            ran = runForked(playRoute, &bytes);
        }
        Figures figures;
        if (!ran || bytes.size() != sizeof figures) {
            state.SkipWithError("the measured process failed");
            return;
        }
        std::memcpy(&figures, bytes.data(), sizeof figures);
        if (figures.failure[0] != 0) {
            state.SkipWithError(figures.failure);
            return;
        }
        gFigures[which] = figures;
        state.SetIterationTime(figures.medianMs / 1e3);
        for (int phase = 0; phase < kPhases; ++phase) {
            state.counters[std::string(kPhaseNames[phase]).substr(0, 3) + "_ratio"] =
                figures.longestMs[phase] / figures.medianMs;
        }
        state.counters["title_wait_s"] = figures.titleWaitMs / 1e3;
    }
}

void BM_FramesIdle(benchmark::State& state)
{
    timeRoute(state, kIdle);
}
BENCHMARK(BM_FramesIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FramesEveryCoreBusy(benchmark::State& state)
{
    timeRoute(state, kBusy);
}
BENCHMARK(BM_FramesEveryCoreBusy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FramesIdleFirstStart(benchmark::State& state)
{
    timeRoute(state, kFirstStart);
}
BENCHMARK(BM_FramesIdleFirstStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

class FrameReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* const runs[kRuns] = {"idle", "every core busy", "first start, idle"};
        for (int which = 0; which < kRuns; ++which) {
            const Figures& figures = gFigures[which];
            if (figures.medianMs <= 0.0) {
                continue;
            }
            std::printf("%s: median frame %.1f ms of %d frames, %llu programs linked by a draw, the title waited "
                        "%.1f s for the driver's code made ahead\n",
                        runs[which], figures.medianMs, figures.frames, figures.drawnLinks, figures.titleWaitMs / 1e3);
            for (int phase = 0; phase < kPhases; ++phase) {
                std::printf("  %-12s longest frame %6.1f ms (frame %d), ratio %.2f\n", kPhaseNames[phase],
                            figures.longestMs[phase], figures.longestFrame[phase],
                            figures.longestMs[phase] / figures.medianMs);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The game runs as the benchmark sets it up, whatever switches the shell holds.
    GameSwitches::clear();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames_smoke") == 0) {
            gSmoke = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
