// LZ throughput on the kinds of file the game loads (text documents, TGA
// textures, WAV sounds), made here, against zlib level 1, lz4 and memcpy on
// the same bytes. The summary after the table gives MB/s and the ratios.
#include "Tarvik/FileIO/Compressor.h"
#include "SpeedReporter.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps the low 16 bits of v and appends them low byte first, as the image and sound headers below
// need whatever the host's byte order: 256 becomes 0x00, 0x01.
void put16(Bytes* b, unsigned v)
{
    b->push_back(static_cast<unsigned char>(v & 0xff));
    b->push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

// The low half goes first, so the four bytes are little-endian as a whole: 44100 (0xAC44) becomes
// 44 AC 00 00 in hex.
void put32(Bytes* b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

std::uint32_t nextRandom(std::uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    // The state steps modulo 2^32, where the lowest bits repeat soonest (bit 0 merely alternates).
    // Dropping eight of them matters because callers take small remainders such as % 8 and % 4.
    // The result is below 2^24.
    return *state >> 8;
}

// Tagged text of the kind the data documents hold.
Bytes textDocuments(std::uint32_t* random)
{
    static const char* const kNames[] = {"slime", "goblin", "wolf", "knight", "mage", "bat", "golem", "wisp"};
    std::string text = "<unitList>\n";
    for (int i = 0; i < 6000; ++i) {
        const char* name = kNames[nextRandom(random) % 8];
        text += "  <unit name=\"" + std::string(name) + std::to_string(i % 37) + "\" level=\"" +
                std::to_string(nextRandom(random) % 99) + "\" hp=\"" + std::to_string(nextRandom(random) % 9999) +
                "\" picture=\"src/picture/unit/" + name + ".txt\"/>\n";
    }
    text += "</unitList>\n";
    return Bytes(text.begin(), text.end());
}

// An uncompressed 32-bit 256 x 256 TGA: soft gradients with a little noise.
Bytes tgaImage(std::uint32_t* random)
{
    // These 12 bytes, the two 16-bit sizes and the two single bytes after them make an 18-byte
    // header. With 256 * 256 * 4 bytes of pixels the image is 262162 bytes.
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(&b, 256);
    put16(&b, 256);
    b.push_back(32);
    b.push_back(8);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            unsigned noise = nextRandom(random) % 4;
            // Steps of four across the row, with noise of 0 to 3 filling each step: x = 255 gives
            // at most 252 + 3 = 255, so the cast never wraps.
            b.push_back(static_cast<unsigned char>((x / 4) * 4 + noise));
            b.push_back(static_cast<unsigned char>(y));
            // Bit 5 of x ^ y makes a checkerboard of 32-pixel squares: (32, 0) gives 200, while
            // (0, 0) and (32, 32) give 40.
            b.push_back(static_cast<unsigned char>(((x ^ y) & 0x20) ? 200 : 40));
            b.push_back(255);
        }
    }
    return b;
}

// 16-bit mono 44 100 Hz: two seconds of a decaying chord.
Bytes wavSound()
{
    const int samples = 88200;
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus 176400 bytes of samples.
    put32(&b, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) {
        b.push_back(static_cast<unsigned char>(c));
    }
    put32(&b, 16);
    put16(&b, 1);
    put16(&b, 1);
    put32(&b, 44100);
    // Bytes per second, 44100 samples of 2 bytes; it equals the sample count above only because
    // the sound lasts two seconds.
    put32(&b, 88200);
    put16(&b, 2);
    put16(&b, 16);
    for (char c : std::string("data")) {
        b.push_back(static_cast<unsigned char>(c));
    }
    put32(&b, samples * 2);
    for (int i = 0; i < samples; ++i) {
        double t = i / 44100.0;
        // The three amplitudes sum to at most 1.75, so after the factor 9000 a sample stays within
        // 15750 either way and fits 16 bits.
        double v = std::exp(-1.5 * t) * (std::sin(2 * M_PI * 440 * t) + 0.5 * std::sin(2 * M_PI * 660 * t) +
                                         0.25 * std::sin(2 * M_PI * 880 * t));
        // The conversion goes through int because a negative double has no defined conversion to
        // unsigned; -1 then ends as 0xffff, its two's complement form.
        put16(&b, static_cast<unsigned>(static_cast<int>(v * 9000)) & 0xffff);
    }
    return b;
}

struct Corpus {
    Bytes data;
    Bytes packed;
    int bufferSize = 0;
    Bytes deflated;
    Bytes lz4;
};

// Built once, at the first call, and shared by the benchmarks and the summary. Each benchmark
// calls it ahead of its timing loop, so the building and packing are never timed.
const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus built;
        std::uint32_t random = 12345;
        // The braces evaluate their elements left to right, so the text draws from the random
        // sequence before the image does; swapping them would change the bytes of both.
        for (const Bytes& part : {textDocuments(&random), tgaImage(&random), wavSound()}) {
            built.data.insert(built.data.end(), part.begin(), part.end());
        }
        Tarvik::Array<char> out;
        Tarvik::Compressor::compress(&out, &built.bufferSize, reinterpret_cast<const char*>(built.data.data()),
                                     static_cast<int>(built.data.size()));
        built.packed.assign(out.data(), out.data() + out.size());
        // zlib takes the capacity in length and writes the packed size back through it, hence one
        // resize to the worst case before the call and another to the real size after it.
        uLongf length = compressBound(built.data.size());
        built.deflated.resize(length);
        compress2(built.deflated.data(), &length, built.data.data(), built.data.size(), 1);
        built.deflated.resize(length);
        built.lz4.resize(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(built.data.size()))));
        int lz4Length = LZ4_compress_default(reinterpret_cast<const char*>(built.data.data()),
                                             reinterpret_cast<char*>(built.lz4.data()),
                                             static_cast<int>(built.data.size()), static_cast<int>(built.lz4.size()));
        // LZ4 returns 0 when it fails; the block is then left empty and finish() reports no size
        // for it.
        built.lz4.resize(lz4Length > 0 ? static_cast<std::size_t>(lz4Length) : 0);
        return built;
    }();
    return c;
}

// Speed counts unpacked bytes in both directions, so packing, unpacking and memcpy compare
// directly. A packedSize of 0 means there is no ratio to show; 50 packed bytes of 200 would show
// 25.
void finish(benchmark::State& state, std::size_t packedSize)
{
    const Corpus& c = corpus();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c.data.size()));
    if (packedSize > 0) {
        state.counters["size%"] = 100.0 * static_cast<double>(packedSize) / static_cast<double>(c.data.size());
    }
}

void lzDecompressInPlace(benchmark::State& state)
{
    const Corpus& c = corpus();
    std::vector<char> buffer(static_cast<std::size_t>(c.bufferSize));
    // The packed bytes sit at the very end of the buffer and the output starts at its front: with
    // a buffer of 1000 and 300 packed bytes, at is offset 700. bufferSize comes from compress()
    // and must not be below the packed size.
    char* at = buffer.data() + buffer.size() - c.packed.size();
    for (auto _ : state) {
        // Output can run over the packed bytes, so each pass puts them back first; this copy is
        // part of the measured time.
        std::memcpy(at, c.packed.data(), c.packed.size());
        int written = 0;
        Tarvik::Compressor::decompress(buffer.data(), &written, at, static_cast<int>(c.packed.size()),
                                       static_cast<int>(c.data.size()));
        benchmark::DoNotOptimize(written);
    }
    finish(state, c.packed.size());
}

void lzCompress(benchmark::State& state)
{
    const Corpus& c = corpus();
    for (auto _ : state) {
        // A new array every pass, so the cost of the output's storage is timed too, whereas
        // zlibDeflateLevel1 reuses one buffer.
        Tarvik::Array<char> out;
        Tarvik::Compressor::compress(&out, nullptr, reinterpret_cast<const char*>(c.data.data()),
                                     static_cast<int>(c.data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, c.packed.size());
}

void zlibInflate(benchmark::State& state)
{
    const Corpus& c = corpus();
    Bytes out(c.data.size());
    for (auto _ : state) {
        // uncompress() overwrites length with the size it produced, so the capacity is set anew
        // for each pass.
        uLongf length = out.size();
        uncompress(out.data(), &length, c.deflated.data(), c.deflated.size());
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, c.deflated.size());
}

void lz4Decompress(benchmark::State& state)
{
    const Corpus& c = corpus();
    Bytes out(c.data.size());
    for (auto _ : state) {
        int length = LZ4_decompress_safe(reinterpret_cast<const char*>(c.lz4.data()), reinterpret_cast<char*>(out.data()),
                                         static_cast<int>(c.lz4.size()), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, c.lz4.size());
}

void zlibDeflateLevel1(benchmark::State& state)
{
    const Corpus& c = corpus();
    Bytes out(compressBound(c.data.size()));
    for (auto _ : state) {
        uLongf length = out.size();
        compress2(out.data(), &length, c.data.data(), c.data.size(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, c.deflated.size());
}

void plainMemcpy(benchmark::State& state)
{
    const Corpus& c = corpus();
    Bytes out(c.data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), c.data.data(), c.data.size());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume the copied bytes are read, so it cannot drop the memcpy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    finish(state, 0);
}

// Each function's name becomes its benchmark's name, which printSummary() passes to speed() as a
// string; rename both together.
BENCHMARK(lzDecompressInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(zlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(lz4Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(plainMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(lzCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(zlibDeflateLevel1)->Unit(benchmark::kMillisecond);

// The console table, then the comparison with the reference.
class SummaryReporter : public SpeedReporter {
public:
    void printSummary() const
    {
        const Corpus& c = corpus();
        std::printf("\ncorpus %zu bytes; LZ %.1f%% of it, zlib level 1 %.1f%%, lz4 %.1f%%\n", c.data.size(),
                    100.0 * static_cast<double>(c.packed.size()) / static_cast<double>(c.data.size()),
                    100.0 * static_cast<double>(c.deflated.size()) / static_cast<double>(c.data.size()),
                    100.0 * static_cast<double>(c.lz4.size()) / static_cast<double>(c.data.size()));
        // Also keeps the divisions below from a zero speed; the sizes above are printed even for a
        // filtered run.
        if (speed("lzDecompressInPlace") <= 0 || speed("zlibInflate") <= 0 || speed("lz4Decompress") <= 0 ||
            speed("plainMemcpy") <= 0 || speed("lzCompress") <= 0 || speed("zlibDeflateLevel1") <= 0) {
            return; // a filtered run: nothing to compare
        }
        const double lz = speed("lzDecompressInPlace");
        // A ratio above 1 means LZ is faster: 1200 MB/s against 400 MB/s prints 3.00.
        std::printf("LZ decompress %8.1f MB/s = %5.2f x inflate (%.1f MB/s), %5.2f x lz4 (%.1f MB/s), %5.3f x memcpy "
                    "(%.1f MB/s)\n",
                    lz, lz / speed("zlibInflate"), speed("zlibInflate"), lz / speed("lz4Decompress"),
                    speed("lz4Decompress"), lz / speed("plainMemcpy"), speed("plainMemcpy"));
        std::printf("LZ compress   %8.1f MB/s = %5.2f x deflate level 1 (%.1f MB/s)\n", speed("lzCompress"),
                    speed("lzCompress") / speed("zlibDeflateLevel1"), speed("zlibDeflateLevel1"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, since the speeds it prints come from the results this reporter was
    // given.
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
