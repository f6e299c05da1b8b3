// A battle frame with the instance pool full of effects: three units
// reviving in their fire wings and ten ice pillars throwing their fifteen
// needles each, over the demo game's data, on the OpenGL device of SDL's
// offscreen driver. Each round builds the battle afresh, lets the effects
// fill the pool and then times single frames while the needles fly: the
// logic alone (the battle's update and the casts' scripts and modules), and
// the whole drawn frame. The references are the same frames of the same
// battle with no effects playing, and an empty drawn frame. Prints each
// figure as a share of a 16.7 ms frame and its ratio to its reference, and
// how much the heap grew per drawn frame while the pool was full.

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleCamera.h"
#include "battle/Unit.h"
#include "database/AbilityTable.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/ShellTable.h"
#include "effect/Cast.h"
#include "effect/RevivalBank.h"
#include "member/Member.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"
#include "platform/window/Window.h"

#include "Tarvik/Base/DebugStream.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Graphics/Manager.h"

#include "support/TimeReporter.h"

#include "DemoServices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>


namespace {

constexpr double kFrameNs = 16.7e6;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The needles are all in the air from the cast's frame 46 until they burst
// at 80.
constexpr int32_t kFirstTimed = 48;
constexpr int32_t kLastTimed = 78;
// Whole rounds of timed frames: ten for the logic, four drawn.
constexpr int32_t kRoundFrames = kLastTimed - kFirstTimed + 1;
constexpr int32_t kLogicFrames = 10 * kRoundFrames;
constexpr int32_t kDrawnFrames = 4 * kRoundFrames;

const char* const kParty[] = {"剣士アルト", "旅人ロウネ", "剣士アルト"};

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

// One battle: three members and ten field mice, and with effects on, the
// revivals and the ten casts started on its first frame.
class Round {
public:
    explicit Round(bool effects) : mBattle(nullptr)
    {
        const Database& database = *Database::instance();
        for (int32_t i = 0; i < 3; ++i) {
            mMembers[i].setUpFromShell(*database.shells().find(kParty[i]), 0);
            mParty[i] = add(&mMembers[i], 1, i + 1);
        }
        const Database::Enemy& mouse = *database.enemies().find("野ネズミ");
        for (int32_t i = 0; i < 10; ++i) {
            Member* member = mBattle.enemyMembers.addNew();
            member->setUpFromEnemy(mouse, 30, 1.0f);
            add(member, i / 5, i % 5);
        }
        mBattle.refreshUnits();
        for (List<Unit>::Iterator i(mBattle.units); !i.atEnd(); i.next()) {
            i.current()->pose();
            i.current()->instance->updateWorld();
        }
        // A wait longer than any round keeps the bare battle from asking
        // for commands.
        mBattle.pushWait(1 << 30);
        BattleCamera::reset();
        if (!effects) {
            return;
        }
        for (Unit* unit : mParty) {
            Effect::Bank::Revival().play(*unit);
        }
        const Database::Ability& pillar = *database.abilities().find("氷柱");
        for (int32_t i = 0; i < 10; ++i) {
            mActions.push_back(std::make_unique<BattleAction>(*mParty[i % 3], pillar, -2, 1, i / 5, i % 5, "氷柱",
                                                              false, false));
            mCasts.emplace_back(Effect::Cast::create(*mActions.back()));
        }
    }

    ~Round()
    {
        mCasts.clear();
        mActions.clear();
    }

    // One frame's logic, as the battle's Cast phase runs its batch.
    void update()
    {
        mBattle.update();
        for (const std::unique_ptr<Effect::Cast>& cast : mCasts) {
            cast->update();
        }
        ++mFrame;
    }

    int32_t frame() const { return mFrame; }

    int32_t liveInstances()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < mBattle.pool.count(); ++i) {
            n += mBattle.pool.instance(i).isAlive() ? 1 : 0;
        }
        return n;
    }

private:
    Unit* add(Member* member, int32_t x, int32_t y)
    {
        Unit* unit = new Unit(member, &mBattle);
        mBattle.units.add(unit);
        unit->x = x;
        unit->y = y;
        return unit;
    }

    Battle mBattle;
    Member mMembers[3];
    Unit* mParty[3] = {};
    std::vector<std::unique_ptr<BattleAction>> mActions;
    std::vector<std::unique_ptr<Effect::Cast>> mCasts;
    int32_t mFrame = 0;
};

// The body between the device's and the picture manager's begin and end
// of a frame: the queues the battle fills are drawn and emptied each frame.
template <typename Body>
void frame(Body body)
{
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    Picture::Manager& manager = *Picture::Manager::instance();
    graphics.beginDraw();
    manager.beginFrame();
    body();
    manager.endFrame();
    graphics.endDraw();
}

// <chrono> does not compile under the game's execution character set.
double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int32_t gLiveSum = 0;
int32_t gLiveFrames = 0;

// The bytes the process holds from the system for its heap, whoever
// allocated them (the GL driver's per-draw records included).
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.arena) + static_cast<double>(info.hblkhd);
}

double gHeapGrowth = 0.0;
int32_t gHeapFrames = 0;

// Times one frame of the timed stretch of a round, the round rebuilt when
// it has run through.
void timeFrames(benchmark::State& state, bool effects, bool drawn)
{
    std::unique_ptr<Round> round;
    for (auto _ : state) {
        if (!round || round->frame() > kLastTimed) {
            round.reset();
            round = std::make_unique<Round>(effects);
            while (round->frame() < kFirstTimed) {
                frame([&] { round->update(); });
            }
        }
        double elapsed = 0.0;
        if (drawn) {
            const double heap = heapBytes();
            const double start = now();
            frame([&] { round->update(); });
            elapsed = now() - start;
            if (effects) {
                gHeapGrowth += heapBytes() - heap;
                gHeapFrames += 1;
            }
        } else {
            frame([&] {
                const double start = now();
                round->update();
                elapsed = now() - start;
            });
        }
        state.SetIterationTime(elapsed);
        if (effects && !drawn) {
            gLiveSum += round->liveInstances();
            gLiveFrames += 1;
        }
    }
}

void BM_FullPoolLogic(benchmark::State& state)
{
    timeFrames(state, true, false);
}
BENCHMARK(BM_FullPoolLogic)->UseManualTime()->Iterations(kLogicFrames)->Unit(benchmark::kMicrosecond);

void BM_EmptyPoolLogicReference(benchmark::State& state)
{
    timeFrames(state, false, false);
}
BENCHMARK(BM_EmptyPoolLogicReference)->UseManualTime()->Iterations(kLogicFrames)->Unit(benchmark::kMicrosecond);

void BM_FullPoolDrawn(benchmark::State& state)
{
    timeFrames(state, true, true);
}
BENCHMARK(BM_FullPoolDrawn)->UseManualTime()->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameReference(benchmark::State& state)
{
    for (auto _ : state) {
        const double start = now();
        frame([] {});
        state.SetIterationTime(now() - start);
    }
}
BENCHMARK(BM_EmptyFrameReference)->UseManualTime()->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond);

class FrameReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        line("full pool, logic", "BM_FullPoolLogic", "empty pool", "BM_EmptyPoolLogicReference", kLogicFrames);
        line("full pool, drawn", "BM_FullPoolDrawn", "empty frame", "BM_EmptyFrameReference", kDrawnFrames);
        if (gHeapFrames > 0) {
            std::printf("heap growth while drawn with the pool full: %.0f bytes per frame over %d frames\n",
                        gHeapGrowth / gHeapFrames, gHeapFrames);
        }
        if (gLiveFrames > 0) {
            std::printf("live instances while timed: %.0f of %d\n",
                        static_cast<double>(gLiveSum) / gLiveFrames, Battle::kPoolSize);
        }
    }

private:
    // The benchmark library names a run by its function and fixed options.
    double runNs(const char* function, int32_t iterations) const
    {
        return ns((std::string(function) + "/iterations:" + std::to_string(iterations) + "/manual_time").c_str());
    }

    void line(const char* what, const char* name, const char* referenceWhat, const char* referenceName,
              int32_t iterations) const
    {
        const double figure = runNs(name, iterations);
        const double reference = runNs(referenceName, iterations);
        if (figure <= 0.0 || reference <= 0.0) {
            return;
        }
        std::printf("%s: %9.1f us, %6.2f%% of a 16.7 ms frame; %s %9.1f us; ratio %.2f\n", what, figure / 1e3,
                    figure / kFrameNs * 100.0, referenceWhat, reference / 1e3, figure / reference);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The offscreen device unless a display is asked for.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(TARVIK_DATA_TREE) != 0) {
        std::fprintf(stderr, "no data tree at %s\n", TARVIK_DATA_TREE);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    platform::Window window;
    if (!window.create("bench", kWidth, kHeight, false, ignoreMessages)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    gDebugStream.create();
    Tarvik::Graphics::Manager::create(Tarvik::windowHandle(&window), kWidth, kHeight, false, false, false);
    Picture::Manager::create(kWidth, kHeight);
    Picture::Manager::instance()->setFade(0);
    createDemoServices();
    GameRandom::createSeeded(7);

    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    GameRandom::destroy();
    destroyDemoServices();
    Picture::Manager::destroy();
    Tarvik::Graphics::Manager::destroy();
    gDebugStream.destroy();
    window.destroy();
    return 0;
}
