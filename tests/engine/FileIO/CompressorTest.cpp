#include "Tarvik/FileIO/Compressor.h"
#include "Tarvik/Base/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarvik::Array;
using Tarvik::Compressor;

namespace {

using Bytes = std::vector<unsigned char>;

struct Packed {
    Bytes stream;
    int bufferSize;
};

Packed compress(const Bytes& data)
{
    Array<char> out;
    Packed packed{{}, -1};
    Compressor::compress(&out, &packed.bufferSize, reinterpret_cast<const char*>(data.data()),
                         static_cast<int>(data.size()));
    packed.stream.assign(out.data(), out.data() + out.size());
    return packed;
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes repeated(int count, unsigned char value)
{
    return Bytes(static_cast<std::size_t>(count), value);
}

// Unpacks into a separate buffer of the given capacity.
bool decompress(const Bytes& stream, int capacity, Bytes* out)
{
    out->assign(static_cast<std::size_t>(capacity), 0);
    int written = -1;
    bool ok =
        Compressor::decompress(reinterpret_cast<char*>(out->data()), &written,
                               reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()), capacity);
    out->resize(static_cast<std::size_t>(written));
    return ok;
}

// Unpacks the stream from the end of a buffer of bufferSize bytes towards its
// start, as the archive reader does.
bool decompressInPlace(const Bytes& stream, int bufferSize, int unpackedSize, Bytes* out)
{
    Bytes buffer(static_cast<std::size_t>(bufferSize), 0);
    std::copy(stream.begin(), stream.end(), buffer.end() - static_cast<long>(stream.size()));
    int written = -1;
    char* base = reinterpret_cast<char*>(buffer.data());
    bool ok = Compressor::decompress(base, &written, base + bufferSize - stream.size(), static_cast<int>(stream.size()),
                                     unpackedSize);
    out->assign(buffer.begin(), buffer.begin() + written);
    return ok;
}

// Data that packs partly: runs, repeats at every distance and noise.
Bytes mixedData(int seed, int size)
{
    Tarvik::Random random = Tarvik::Random::create(seed);
    Bytes data;
    while (static_cast<int>(data.size()) < size) {
        int kind = random.getInt(4);
        int length = 1 + random.getInt(40);
        for (int i = 0; i < length; ++i) {
            if (kind == 0 || data.size() < 2100) {
                data.push_back(static_cast<unsigned char>(random.getInt(256)));
            } else if (kind == 1) {
                data.push_back(static_cast<unsigned char>(kind));
            } else {
                int distance = 1 + random.getInt(2100);
                data.push_back(data[data.size() - static_cast<std::size_t>(distance)]);
            }
        }
    }
    data.resize(static_cast<std::size_t>(size));
    return data;
}

struct CompressCase {
    const char* name;
    Bytes data;
    Bytes stream;
    int bufferSize;
};

class CompressExactly : public testing::TestWithParam<CompressCase> {};

Bytes distinct200()
{
    Bytes data;
    for (int i = 0; i < 200; ++i) {
        data.push_back(static_cast<unsigned char>(i));
    }
    return data;
}

Bytes distinct200Stream()
{
    Bytes stream{127};
    for (int i = 0; i < 128; ++i) {
        stream.push_back(static_cast<unsigned char>(i));
    }
    stream.push_back(71);
    for (int i = 128; i < 200; ++i) {
        stream.push_back(static_cast<unsigned char>(i));
    }
    return stream;
}

TEST_P(CompressExactly, GivesTheStreamAndBufferSize)
{
    const CompressCase& c = GetParam();
    Packed packed = compress(c.data);
    EXPECT_EQ(packed.stream, c.stream);
    EXPECT_EQ(packed.bufferSize, c.bufferSize);
    Bytes back;
    EXPECT_TRUE(decompress(packed.stream, static_cast<int>(c.data.size()), &back));
    EXPECT_EQ(back, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Compressor, CompressExactly,
    testing::Values(CompressCase{"Empty", {}, {}, 0},
                    CompressCase{"TwoHundredDistinctBytes", distinct200(), distinct200Stream(), 202},
                    CompressCase{"TwentyEqualBytes", repeated(20, 'q'), {0x00, 'q', 0x8F, 0x00, 0x00, 'q'}, 21},
                    // Two candidates of three bytes: the more recent one (distance 4) wins.
                    CompressCase{"TieGoesToTheMostRecent",
                                 text("abcXabcYabcZ"),
                                 {0x03, 'a', 'b', 'c', 'X', 0x80, 0x03, 0x00, 'Y', 0x80, 0x03, 0x00, 'Z'},
                                 13},
                    // The older candidate is longer (four bytes at distance 9) and wins.
                    CompressCase{"LongerBeatsMoreRecent",
                                 text("abcdXabcYabcd"),
                                 {0x04, 'a', 'b', 'c', 'd', 'X', 0x80, 0x04, 0x00, 'Y', 0x81, 0x08},
                                 13}),
    [](const testing::TestParamInfo<CompressCase>& info) { return std::string(info.param.name); });

TEST(Compressor, CodesAMatchAtTheFarEndOfTheWindow)
{
    Bytes data = mixedData(7, 2048);
    for (int i = 0; i < 18; ++i) {
        data.push_back(data[static_cast<std::size_t>(i)]);
    }
    // The copied start of the noise is the only candidate for the last 18 bytes.
    Packed packed = compress(data);
    ASSERT_GE(packed.stream.size(), 2u);
    EXPECT_EQ(packed.stream[packed.stream.size() - 2], 0x80 | 15 | 0x70);
    EXPECT_EQ(packed.stream[packed.stream.size() - 1], 0xFF);
    Bytes back;
    EXPECT_TRUE(decompress(packed.stream, static_cast<int>(data.size()), &back));
    EXPECT_EQ(back, data);
}

TEST(Compressor, NeverLooksFurtherBackThanTheWindow)
{
    Bytes data = mixedData(11, 2049);
    std::size_t noiseStream = compress(data).stream.size();
    for (int i = 0; i < 18; ++i) {
        data.push_back(data[static_cast<std::size_t>(i)]);
    }
    Packed packed = compress(data);
    // The copy of the first bytes lies 2049 back: it must go out as literals.
    EXPECT_GE(packed.stream.size(), noiseStream + 18);
    Bytes back;
    EXPECT_TRUE(decompress(packed.stream, static_cast<int>(data.size()), &back));
    EXPECT_EQ(back, data);
}

TEST(Compressor, RandomDataUnpacksInPlaceInTheBufferItAsksFor)
{
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        int size = (seed * 977) % 20000;
        Bytes data = mixedData(seed, size);
        Packed packed = compress(data);
        ASSERT_LE(packed.stream.size(), data.size() + data.size() / 128 + 1);
        Bytes back;
        EXPECT_TRUE(decompressInPlace(packed.stream, packed.bufferSize, size, &back));
        EXPECT_EQ(back, data);
    }
}

// The file manager refuses an archive entry claiming more than its stored
// bytes times the largest ratio: equal bytes, coded as matches of 18 bytes
// in two, come close to it and never pass it.
TEST(Compressor, NoStreamUnpacksPastTheLargestRatio)
{
    const Bytes data = repeated(180000, 0);
    const Packed packed = compress(data);
    const std::size_t ratio = Tarvik::Compressor::kLargestRatio;
    EXPECT_LE(data.size(), packed.stream.size() * ratio);
    EXPECT_GT(data.size(), packed.stream.size() * (ratio - 1));
}

TEST(Compressor, DecodesAHandMadeStream)
{
    Bytes back;
    EXPECT_TRUE(decompress({0x02, 0x11, 0x12, 0x13, 0x81, 0x02}, 7, &back));
    EXPECT_EQ(back, (Bytes{0x11, 0x12, 0x13, 0x11, 0x12, 0x13, 0x11}));
}

// Matches copied a word at a time must still repeat, byte for byte, what an
// overlapping match produces when its distance is shorter than its length.
TEST(Compressor, DecodesOverlappingMatchesOfEveryDistanceAndLength)
{
    Bytes stream;
    Bytes expected;
    const auto literals = [&](int count, int seed) {
        while (count > 0) {
            int run = count < 128 ? count : 128;
            stream.push_back(static_cast<unsigned char>(run - 1));
            for (int i = 0; i < run; ++i) {
                unsigned char b = static_cast<unsigned char>((seed + i) * 37 + (i >> 3));
                stream.push_back(b);
                expected.push_back(b);
            }
            count -= run;
        }
    };
    literals(300, 1);
    for (int distance = 1; distance <= 40; ++distance) {
        for (int length = 3; length <= 18; ++length) {
            unsigned d = static_cast<unsigned>(distance - 1);
            stream.push_back(static_cast<unsigned char>(0x80 | (length - 3) | ((d & 0x700) >> 4)));
            stream.push_back(static_cast<unsigned char>(d & 0xFF));
            for (int i = 0; i < length; ++i) {
                expected.push_back(expected[expected.size() - static_cast<std::size_t>(distance)]);
            }
            literals(length % 3, distance * 19 + length);
        }
    }
    // The far end of the window, and a tail that leaves the last matches far
    // from the end of the stream.
    stream.push_back(0x8F | 0x70);
    stream.push_back(0xFF);
    for (int i = 0; i < 18; ++i) {
        expected.push_back(expected[expected.size() - 2048]);
    }
    literals(200, 7);

    const int size = static_cast<int>(expected.size());
    Bytes back;
    EXPECT_TRUE(decompress(stream, size, &back));
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(decompressInPlace(stream, size + static_cast<int>(stream.size()), size, &back));
    EXPECT_EQ(back, expected);
}

struct DamagedCase {
    const char* name;
    Bytes stream;
    int capacity;
    int written; // bytes that stand before the damage is seen
};

class DecompressRefuses : public testing::TestWithParam<DamagedCase> {};

TEST_P(DecompressRefuses, DamagedStreams)
{
    const DamagedCase& c = GetParam();
    Bytes out;
    EXPECT_FALSE(decompress(c.stream, c.capacity, &out));
    EXPECT_EQ(static_cast<int>(out.size()), c.written);
}

INSTANTIATE_TEST_SUITE_P(Compressor, DecompressRefuses,
                         testing::Values(DamagedCase{"LiteralRunCutShort", {0x03, 'a', 'b'}, 16, 0},
                                         DamagedCase{"MatchWithoutItsSecondByte", {0x01, 'a', 'b', 0x80}, 16, 2},
                                         DamagedCase{"MatchBeforeTheStart", {0x00, 'a', 0x80, 0x01}, 16, 1},
                                         DamagedCase{"MatchAtTheStart", {0x80, 0x00}, 16, 0},
                                         DamagedCase{"LiteralPastTheEnd", {0x02, 'a', 'b', 'c'}, 2, 0},
                                         DamagedCase{"MatchPastTheEnd", {0x00, 'a', 0x8F, 0x00}, 10, 1}),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(Compressor, RefusesToOvertakeItsOwnInputInPlace)
{
    Bytes data = repeated(20, 'q');
    Packed packed = compress(data);
    Bytes back;
    // One byte short of the buffer size asked for: the long match would
    // overwrite the last literal's block before it is read.
    EXPECT_FALSE(decompressInPlace(packed.stream, packed.bufferSize - 1, 20, &back));
    EXPECT_TRUE(decompressInPlace(packed.stream, packed.bufferSize, 20, &back));
    EXPECT_EQ(back, data);
}

TEST(Compressor, TruncatedAndCorruptedStreamsNeverOverrun)
{
    Bytes data = mixedData(3, 5000);
    Packed packed = compress(data);
    Tarvik::Random random = Tarvik::Random::create(5);
    for (int i = 0; i < 300; ++i) {
        Bytes damaged = packed.stream;
        if (i % 2 == 0) {
            damaged.resize(static_cast<std::size_t>(random.getInt(static_cast<int>(damaged.size()))));
        } else {
            damaged[static_cast<std::size_t>(random.getInt(static_cast<int>(damaged.size())))] ^=
                static_cast<unsigned char>(1 + random.getInt(255));
        }
        // A stray access would stop the test under the address sanitizer.
        Bytes back;
        decompress(damaged, static_cast<int>(data.size()), &back);
        EXPECT_LE(back.size(), data.size());
    }
}

} // namespace
