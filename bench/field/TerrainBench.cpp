// Building the ground of a 128 x 128 field map, every floor piece and every
// side piece with its baked lights, against the floor of moving the same
// vertex bytes once with memcpy. Prints both speeds, their ratio, and the
// largest single build step as a share of a 16 ms frame (and of the time
// the whole map takes): the build queue runs one step per frame, so that
// share is what a map costs a frame at worst.

#include "database/Database.h"
#include "database/MapPictures.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/TextSource.h"
#include "foundation/files/FmfFile.h"
#include "foundation/files/ResourceCache.h"
#include "picture/shape/ShapeBuilder.h"
#include "terrain/MapTerrain.h"
#include "terrain/TerrainPieceBuild.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 128;

// Five chips on two walls, one of them water and one floating.
const char* const kMapList = "wall{ name 土; file soil; bottom xff404040; }\n"
                             "wall{ name 石; file stone; bottom xff202020; }\n"
                             "chip{ x 0; y 0; file grass; wall 土; }\n"
                             "chip{ x 1; y 0; file path; wall 土; }\n"
                             "chip{ x 2; y 0; file water; wall 土; water; }\n"
                             "chip{ x 3; y 0; file stone; wall 石; }\n"
                             "chip{ x 4; y 0; file slab; wall 石; float; }\n";

bool serveDocuments(const char* path, String& text, int32_t& size)
{
    if (std::strcmp(path, Database::MapPictures::kPath) != 0) {
        return false;
    }
    size = static_cast<int32_t>(std::strlen(kMapList));
    text.reset(size + 1);
    text.assign(kMapList);
    return true;
}

// An 8-bit map of rolling ground: patches of every chip, heights in steps
// that change every few cells, ramps, a few wall blocks and sixteen lights.
std::string mapBytes()
{
    std::string bytes("FMF_\0\0\0\0", 8);
    for (uint32_t value : {uint32_t(kSide), uint32_t(kSide)}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(char((value >> (8 * i)) & 0xff));
        }
    }
    bytes += std::string("\x30\x30\x06\x08", 4);
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int layer = 0; layer < MapTerrain::kLayerCount; ++layer) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                unsigned char cell = 0xff;
                switch (layer) {
                case MapTerrain::kChipLayer: cell = static_cast<unsigned char>(((x / 6) * 7 + (y / 5) * 3) % 5); break;
                case MapTerrain::kShapeLayer: {
                    const uint32_t r = next() % 40;
                    cell = r == 0 ? 0x11 : r < 4 ? static_cast<unsigned char>(r - 1) : 0xff;
                    break;
                }
                case MapTerrain::kHeightLayer: cell = static_cast<unsigned char>(((x / 4) + (y / 3)) % 4); break;
                case MapTerrain::kLightLayer: cell = (x % 32 == 16 && y % 32 == 16) ? 0x10 : 0xff; break;
                default: break;
                }
                bytes.push_back(static_cast<char>(cell));
            }
        }
    }
    return bytes;
}

// Copies every chunk's vertices out, as a batch build would read them.
class CopySink : public MapTerrain::PieceSink {
public:
    void take(Picture::ShapeBuilder& chunk) override
    {
        const std::size_t bytes = std::size_t(chunk.vertexCount()) * sizeof(Picture::ShapeBuilder::Vertex);
        if (out.size() < used + bytes) {
            out.resize(used + bytes);
        }
        std::memcpy(out.data() + used, &chunk.vertex(0), bytes);
        used += bytes;
    }

    std::vector<char> out;
    std::size_t used = 0;
};

// The terrain of the bench map and the world it needs, made once.
struct World {
    World()
    {
        folder = std::filesystem::temp_directory_path() / ("terrain-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream((folder / "bench.fmf").string(), std::ios::binary) << mapBytes();
        // The file layer takes paths inside the working folder only, as the
        // game's run folder is.
        std::filesystem::current_path(folder);
        gDebugStream.create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        ResourceCache::create();
        Nml::setTextSource(serveDocuments);
        TermTable::create();
        Database::create();
        terrain.load("bench");
    }

    std::filesystem::path folder;
    MapTerrain terrain;
};

World& world()
{
    static World* w = new World();
    return *w;
}

// Every piece: chips, then walls; the bytes of vertices made.
std::size_t buildAll(CopySink& sink)
{
    MapTerrain& terrain = world().terrain;
    Database::MapPictures& tables = Database::instance()->mapPictures();
    sink.used = 0;
    for (int32_t i = 0; i < tables.chipCount(); ++i) {
        terrain.collectPiece(tables.chip(i), nullptr, sink);
    }
    for (int32_t i = 0; i < tables.wallCount(); ++i) {
        terrain.collectPiece(nullptr, tables.wall(i), sink);
    }
    return sink.used;
}

std::size_t gVertexBytes = 0;
double gLargestPieceMs = 0.0;

void BM_BuildEveryPiece(benchmark::State& state)
{
    CopySink sink;
    for (auto _ : state) {
        gVertexBytes = buildAll(sink);
        benchmark::DoNotOptimize(sink.out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gVertexBytes));
}
BENCHMARK(BM_BuildEveryPiece)->Unit(benchmark::kMillisecond);

void BM_MemcpyVertexBytes(benchmark::State& state)
{
    CopySink sink;
    const std::size_t bytes = buildAll(sink);
    std::vector<char> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), sink.out.data(), bytes);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyVertexBytes);

// The thread's own processor time, so that other programs on the machine do
// not count.
double nowMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double gAllPiecesMs = 0.0;

// The slowest step of one build of every piece in steps as the queue takes
// them, the best of several builds; and the whole build's time.
void measureLargestStep()
{
    MapTerrain& terrain = world().terrain;
    Database::MapPictures& tables = Database::instance()->mapPictures();
    double best = 1e30;
    double bestAll = 1e30;
    for (int pass = 0; pass < 5; ++pass) {
        double largest = 0.0;
        double all = 0.0;
        for (int32_t i = 0; i < tables.chipCount() + tables.wallCount(); ++i) {
            const bool isChip = i < tables.chipCount();
            if (terrain.pieceUnits(isChip ? tables.chip(i) : nullptr,
                                   isChip ? nullptr : tables.wall(i - tables.chipCount())) == 0) {
                continue;
            }
            TerrainPieceBuild build(terrain, isChip ? tables.chip(i) : nullptr,
                                    isChip ? nullptr : tables.wall(i - tables.chipCount()));
            CopySink sink;
            while (!build.done()) {
                const double start = nowMs();
                build.advance(MapTerrain::kStepUnits, sink);
                const double ms = nowMs() - start;
                largest = ms > largest ? ms : largest;
                all += ms;
            }
        }
        best = largest < best ? largest : best;
        bestAll = all < bestAll ? all : bestAll;
    }
    gLargestPieceMs = best;
    gAllPiecesMs = bestAll;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) {
                (run.benchmark_name() == "BM_BuildEveryPiece" ? mBuild : mCopy) = it->second.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("map: %d x %d cells, %.2f MiB of vertices in all pieces\n", kSide, kSide,
                    double(gVertexBytes) / (1 << 20));
        if (mBuild > 0.0 && mCopy > 0.0) {
            std::printf("building every piece %8.1f MB/s = %.4f of memcpy (%.1f MB/s)\n", mBuild / 1e6, mBuild / mCopy,
                        mCopy / 1e6);
        }
        std::printf("largest build step (%d units): %.3f ms = %.3f of a 16 ms frame, %.3f of the whole map's %.3f ms\n",
                    MapTerrain::kStepUnits, gLargestPieceMs, gLargestPieceMs / 16.0,
                    gAllPiecesMs > 0.0 ? gLargestPieceMs / gAllPiecesMs : 0.0, gAllPiecesMs);
    }

private:
    double mBuild = 0.0;
    double mCopy = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    measureLargestStep();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(world().folder, ignored);
    return 0;
}
