/*
 * Builds WAV files in memory for the sound tests, and makes tones and writes files to disk. The
 * constructor lays down the RIFF header, each chunk method appends to the same buffer and returns
 * the builder for chaining, and bytes() fills in the total size. Chunks stand in the file in the
 * order of the calls, and nothing checks them, so malformed files can be built too.
 */
#include "WavBuilder.h"

#include <cstdio>
#include <iterator>

namespace test_sound {

using ToneSynth::putLittleEndian;

WavBuilder::WavBuilder()
{
    mBytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
}

WavBuilder& WavBuilder::format(int channels, int rate, int bits, int tag)
{
    std::vector<unsigned char> body;
    putLittleEndian(body, static_cast<std::uint32_t>(tag), 2);
    putLittleEndian(body, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(body, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44 100 Hz, mono, 16 bits gives 88 200 and 2.
    putLittleEndian(body, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    putLittleEndian(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
    putLittleEndian(body, static_cast<std::uint32_t>(bits), 2);
    return chunk("fmt ", body);
}

WavBuilder& WavBuilder::extensibleFormat(int channels, int rate, int bits, int subFormat, int length)
{
    std::vector<unsigned char> body;
    putLittleEndian(body, 0xFFFE, 2);
    putLittleEndian(body, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(body, static_cast<std::uint32_t>(rate), 4);
    putLittleEndian(body, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    putLittleEndian(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
    putLittleEndian(body, static_cast<std::uint32_t>(bits), 2);
    putLittleEndian(body, 22, 2);                                     // extra bytes
    putLittleEndian(body, static_cast<std::uint32_t>(bits), 2);       // valid bits
    putLittleEndian(body, channels == 2 ? 3 : 4, 4);                  // speaker mask
    putLittleEndian(body, static_cast<std::uint32_t>(subFormat), 4); // the GUID's first field
    const unsigned char rest[] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), std::begin(rest), std::end(rest));
    // The full body is 40 bytes. A smaller length cuts it off and a larger one pads it with zeros,
    // while the count of 22 extra bytes stays as written.
    body.resize(static_cast<std::size_t>(length));
    return chunk("fmt ", body);
}

WavBuilder& WavBuilder::chunk(const char* id, const std::vector<unsigned char>& body, std::int64_t claimed)
{
    mBytes.insert(mBytes.end(), id, id + 4);
    // A claimed length of 0 or more is written as it is, whatever the body holds, so a header can
    // disagree with its data; a negative one means the real size.
    std::int64_t length = claimed >= 0 ? claimed : static_cast<std::int64_t>(body.size());
    putLittleEndian(mBytes, static_cast<std::uint32_t>(length), 4);
    mBytes.insert(mBytes.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not part of the length: a 3-byte body
    // says 3 but takes 4.
    if (body.size() % 2 == 1) {
        mBytes.push_back(0);
    }
    return *this;
}

WavBuilder& WavBuilder::data(const std::vector<unsigned char>& samples, std::int64_t claimed)
{
    return chunk("data", samples, claimed);
}

std::vector<unsigned char> WavBuilder::bytes() const
{
    std::vector<unsigned char> out = mBytes;
    // The RIFF size leaves out its own 8-byte header: a 52-byte file stores 44. Only the copy is
    // patched, so more chunks can follow.
    std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(4 + i)] = static_cast<unsigned char>(riff >> (8 * i));
    }
    return out;
}

ToneSynth::Tone sineTone(int frequency, int milliseconds, int level)
{
    ToneSynth::Tone tone;
    tone.frequency = frequency;
    tone.milliseconds = milliseconds;
    tone.rate = 44100;
    tone.level = level;
    // Without fades the tone has its full level from end to end, which the tests' peaks and
    // crossings rely on.
    tone.attack = 0;
    tone.release = 0;
    return tone;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        // Empty input still leaves an empty file behind, which a test loads.
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        std::fclose(file);
    }
}

} // namespace test_sound
