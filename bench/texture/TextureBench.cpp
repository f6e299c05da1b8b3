// TGA decoding into level 0 plus the whole box-filtered mip chain, for the
// kinds of TGA the game loads (32-bit raw stored bottom up, 24-bit run-length
// encoded), against memcpy of the same file bytes. Speeds are MB/s of file
// bytes; the summary after the table gives the ratios.
#include "ImageFiles.h"
#include "SpeedReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using namespace Tarvik::Graphics;

constexpr int kSide = 512;

void put16(Bytes* b, unsigned v)
{
    b->push_back(static_cast<unsigned char>(v & 0xff));
    b->push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

Bytes tgaHeader(int type, int depth, int descriptor)
{
    Bytes b = {0, 0, static_cast<unsigned char>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(&b, kSide);
    put16(&b, kSide);
    b.push_back(static_cast<unsigned char>(depth));
    b.push_back(static_cast<unsigned char>(descriptor));
    return b;
}

// Soft gradients with a little noise, 32-bit, bottom row first.
Bytes raw32()
{
    Bytes b = tgaHeader(2, 32, 8);
    std::uint32_t random = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            random = random * 1664525u + 1013904223u;
            b.push_back(static_cast<unsigned char>((x / 4) * 4 + ((random >> 8) % 4)));
            b.push_back(static_cast<unsigned char>(y));
            b.push_back(static_cast<unsigned char>(((x ^ y) & 0x20) ? 200 : 40));
            b.push_back(255);
        }
    }
    return b;
}

// Flat areas of 16 pixels as runs, and raw packets of 8 between them: the
// shape of drawn interface pictures.
Bytes runLength24()
{
    Bytes b = tgaHeader(10, 24, 0x20);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; x += 24) {
            int run = std::min(16, kSide - x);
            b.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
            b.insert(b.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 90});
            int raw = std::min(8, kSide - x - run);
            if (raw > 0) {
                b.push_back(static_cast<unsigned char>(raw - 1));
                for (int i = 0; i < raw; ++i) {
                    b.insert(b.end(), {static_cast<unsigned char>(i * 30), static_cast<unsigned char>(y), 20});
                }
            }
        }
    }
    return b;
}

const Bytes& file(int which)
{
    static const Bytes files[2] = {raw32(), runLength24()};
    return files[which];
}

// Decodes into level 0 and builds every further level into buffers made once.
void decodeWithChain(benchmark::State& state, const Bytes& bytes)
{
    MemorySurfaceSource target;
    std::vector<std::vector<std::uint32_t>> levels;
    for (int side = kSide / 2; side > 0; side /= 2) {
        levels.emplace_back(static_cast<std::size_t>(side) * side);
    }
    for (auto _ : state) {
        ReadResult result = readTga(bytes.data(), bytes.size(), 4096, target);
        benchmark::DoNotOptimize(result);
        const std::uint32_t* source = target.texels.data();
        int side = kSide;
        for (auto& level : levels) {
            halveLevel(source, side * 4, side, side, level.data(), side / 2 * 4);
            source = level.data();
            side /= 2;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void copyBytes(benchmark::State& state, const Bytes& bytes)
{
    Bytes out(bytes.size());
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void tgaRaw32WithMips(benchmark::State& state)
{
    decodeWithChain(state, file(0));
}
void memcpyRaw32(benchmark::State& state)
{
    copyBytes(state, file(0));
}
void tgaRunLength24WithMips(benchmark::State& state)
{
    decodeWithChain(state, file(1));
}
void memcpyRunLength24(benchmark::State& state)
{
    copyBytes(state, file(1));
}

BENCHMARK(tgaRaw32WithMips)->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpyRaw32)->Unit(benchmark::kMicrosecond);
BENCHMARK(tgaRunLength24WithMips)->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpyRunLength24)->Unit(benchmark::kMicrosecond);

// The console table, then the comparison with the reference.
class SummaryReporter : public SpeedReporter {
public:
    void printSummary() const
    {
        const struct {
            const char* label;
            const char* decode;
            const char* copy;
            int file;
        } pairs[] = {
            {"32-bit raw", "tgaRaw32WithMips", "memcpyRaw32", 0},
            {"24-bit run-length", "tgaRunLength24WithMips", "memcpyRunLength24", 1},
        };
        std::printf("\n%d x %d TGA decoded with its mip chain, MB/s of file bytes\n", kSide, kSide);
        for (const auto& pair : pairs) {
            if (speed(pair.decode) <= 0 || speed(pair.copy) <= 0) {
                continue; // a filtered run: nothing to compare
            }
            std::printf("%-18s %8zu bytes: %8.1f MB/s = %6.3f x memcpy (%.1f MB/s)\n", pair.label,
                        file(pair.file).size(), speed(pair.decode), speed(pair.decode) / speed(pair.copy),
                        speed(pair.copy));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
