/*
 * Checks NpFile's packed format in memory, then its reading and writing of files through the file
 * layer. The memory tests share one chain: payloadOf makes bytes, encoded packs them, expanded
 * opens the pack into a block of payload plus trailer, compressed packs a changed block again, and
 * decodedSize reports what decode makes of it, with 0 for a refusal. The NpFileTest cases put
 * files in the fixture's folder and open them with three flags after the path: wait for the load,
 * decode, and keep the file in the resource cache.
 */
#include "ArchiveWriter.h"
#include "FileLayerFixture.h"

#include "foundation/Nml/Document.h"
#include "foundation/files/NpFile.h"

#include "Tarvik/Base/Random.h"
#include "Tarvik/FileIO/Compressor.h"
#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Bytes of every value, NULs among them, in runs the compressor can match.
std::string payloadOf(int32_t size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    // The fixed seed gives the same bytes on each call, so a size that fails will fail again on
    // the next run.
    Tarvik::Random random = Tarvik::Random::create(7);
    for (int32_t i = 0; i < size; ++i) {
        // Bytes 0 to 63 are random, 64 to 127 count through 0 to 6 over and over, and so on by
        // turns; byte 64 is 64 % 7 = 1.
        bytes[i] = (i / 64) % 2 ? static_cast<char>(i % 7) : static_cast<char>(random.getInt());
    }
    return bytes;
}

std::string encoded(const std::string& payload)
{
    Tarvik::Array<char> out;
    const int32_t size = NpFile::encode(&out, payload.data(), static_cast<int32_t>(payload.size()));
    EXPECT_EQ(size, out.size());
    // Building a std::string from a null pointer is undefined, so the empty literal stands in when
    // the array has no storage.
    return std::string(out.data() ? out.data() : "", static_cast<size_t>(out.size()));
}

// Compresses a block exactly as given and adds no trailer, so a test can pack blocks that encode
// would not produce.
std::string compressed(const std::string& block)
{
    Tarvik::Array<char> out;
    Tarvik::Compressor::compress(&out, nullptr, block.data(), static_cast<int>(block.size()));
    return std::string(out.data(), static_cast<size_t>(out.size()));
}

// The block a packed file expands to, so a test can damage it and pack it again.
std::string expanded(const std::string& packed)
{
    std::string block(NpFile::kScratchSize, '\0');
    int size = 0;
    EXPECT_TRUE(Tarvik::Compressor::decompress(block.data(), &size, packed.data(), static_cast<int>(packed.size()),
                                               NpFile::kScratchSize));
    block.resize(static_cast<size_t>(size));
    return block;
}

// Offers decode room for the largest payload, so a result of 0 comes from the packed bytes and not
// from a short buffer.
int32_t decodedSize(const std::string& packed)
{
    std::vector<char> out(NpFile::kMaxPayloadSize);
    return NpFile::decode(out.data(), static_cast<int32_t>(out.size()), packed.data(),
                          static_cast<int32_t>(packed.size()));
}

} // namespace

class PackedFileRoundTrip : public testing::TestWithParam<int32_t> {};

TEST_P(PackedFileRoundTrip, GivesThePayloadBack)
{
    const std::string payload = payloadOf(GetParam());
    const std::string packed = encoded(payload);
    // A masked payload does not show through the stream as it stands.
    EXPECT_EQ(packed.find("\x01\x02\x03\x04\x05\x06"), std::string::npos);

    // The extra byte is a guard: decode is told of payload.size() bytes only, so the 'x' behind
    // them must survive.
    std::vector<char> out(payload.size() + 1, 'x');
    const int32_t n = NpFile::decode(out.data(), static_cast<int32_t>(payload.size()), packed.data(),
                                     static_cast<int32_t>(packed.size()));
    ASSERT_EQ(n, static_cast<int32_t>(payload.size()));
    EXPECT_EQ(std::string(out.data(), payload.size()), payload);
    EXPECT_EQ(out.back(), 'x') << "decode wrote past the payload";
}

// 1 and kMaxPayloadSize are the ends of the accepted non-empty range. 128 fills two of payloadOf's
// 64-byte runs exactly, and 127 stops one byte short.
INSTANTIATE_TEST_SUITE_P(Sizes, PackedFileRoundTrip, testing::Values(1, 127, 128, 2049, NpFile::kMaxPayloadSize));

TEST(PackedFile, AnEmptyPayloadPacksButDecodesToNothing)
{
    const std::string packed = encoded("");
    EXPECT_FALSE(packed.empty());
    // With no payload the block is all trailer, which makes the trailer 5 bytes long.
    EXPECT_EQ(expanded(packed).size(), 5u);
    // decode also returns 0 for a file it refuses, so the result alone cannot tell an empty
    // payload from a damaged one.
    EXPECT_EQ(decodedSize(packed), 0);
}

TEST(PackedFile, ThePayloadLimitHolds)
{
    Tarvik::Array<char> out;
    const std::string tooLarge = payloadOf(NpFile::kMaxPayloadSize + 1);
    EXPECT_EQ(NpFile::encode(&out, tooLarge.data(), static_cast<int32_t>(tooLarge.size())), 0);

    // A block that expands to the scratch area's size, whatever it holds.
    EXPECT_EQ(decodedSize(compressed(std::string(NpFile::kScratchSize, 'a'))), 0);
}

TEST(PackedFile, AnOutputTooSmallForThePayloadIsNotWritten)
{
    const std::string packed = encoded("twelve bytes");
    char out[12] = {};
    // The text is 12 bytes long. Room for 11 is refused outright, not filled with a cut payload,
    // while exactly 12 is enough because decode needs no space for a NUL.
    EXPECT_EQ(NpFile::decode(out, 11, packed.data(), static_cast<int32_t>(packed.size())), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(NpFile::decode(out, 12, packed.data(), static_cast<int32_t>(packed.size())), 12);
}

TEST(PackedFile, DamagedFilesDecodeToNothing)
{
    const std::string payload = "save 1;\n";
    const std::string good = encoded(payload);
    std::string flipped = expanded(good);
    // Index 3 lies within the 8 payload bytes, so the trailer keeps its old checksum and the two
    // no longer agree.
    flipped[3] ^= 0x10;
    std::string longer = expanded(good);
    // The block is 8 + 5 = 13 bytes, so this changes index 11, inside the trailer, and leaves the
    // payload alone.
    longer[longer.size() - 2] ^= 1; // the stored length
    std::string unpackedGarbage = good;
    // Here the packed stream itself is changed, with no repacking afterwards as for the two blocks
    // above.
    unpackedGarbage.back() ^= 0x40;

    struct Case {
        const char* what;
        std::string packed;
    } cases[] = {
        {"a payload byte that differs from its checksum", compressed(flipped)},
        {"a stored length that differs", compressed(longer)},
        {"a changed byte of the stream", unpackedGarbage},
        {"a stream cut short", good.substr(0, good.size() - 1)},
        {"a one-byte file", std::string(1, '\x05')},
        {"a match before the start", std::string("\x80\x00", 2)},
        {"a block shorter than its trailer", compressed("abcd")},
        {"nothing", std::string()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodedSize(c.packed), 0) << c.what;
    }
    // The undamaged file still gives its 8 bytes, so the zeros above come from the damage and not
    // from a decode that refuses everything.
    EXPECT_EQ(decodedSize(good), static_cast<int32_t>(payload.size()));
}

TEST(PackedFile, ChecksumIsTheByteSum)
{
    EXPECT_EQ(NpFile::checksum8("", 0), 0);
    // 255 + 2 = 257, of which the low eight bits leave 1.
    EXPECT_EQ(NpFile::checksum8("\xff\x02", 2), 1);
}

// The file layer over the load thread.
using NpFileTest = FileLayerTest;

TEST_F(NpFileTest, ReadsTheRawAndTheDecodedPathAlike)
{
    // The count of 12 is needed because the literal starts with a NUL; without it the string would
    // be empty.
    const std::string header("\0\0\0\0\0\0\0\0\x80\x01\0\0", 12);
    const std::string raw = put("raw.bin", header);
    ASSERT_TRUE(NpFile::write(path("packed.bin").c_str(), header.data(), static_cast<int32_t>(header.size()), true));

    NpFile file;
    file.open(raw.c_str(), true, false, false);
    EXPECT_EQ(file.size(), 12);
    // The last argument picks the byte order: true reads 80 01 00 00 low byte first, 0x180 = 384,
    // and false reads 80 01 high byte first, 0x8001.
    EXPECT_EQ(file.readInt(8, 4, true), 384);
    EXPECT_EQ(file.readInt(8, 2, false), 0x8001);
    EXPECT_EQ(file.readByte(12), 0) << "past the end";
    // Four bytes from offset 10 would end at 14, past the size of 12, so the whole read gives 0.
    EXPECT_EQ(file.readInt(10, 4, true), 0);

    file.open(path("packed.bin").c_str(), true, true, false);
    EXPECT_EQ(file.size(), 12);
    EXPECT_EQ(file.readInt(8, 4, true), 384);
    EXPECT_EQ(std::memcmp(file.data(), header.data(), header.size()), 0);
}

TEST_F(NpFileTest, AFileOpenedWithoutWaitingIsPolledAndReplacesTheDecodedPayload)
{
    // A size of -1 makes write measure the text up to its NUL, here 7 bytes.
    NpFile::write(path("save.sav").c_str(), "payload", -1, true);
    put("music.ogg", "OggS");
    NpFile file;
    file.open(path("save.sav").c_str(), true, true, false);
    ASSERT_EQ(file.size(), 7);

    file.open(path("music.ogg").c_str(), false, false, false);
    // The load finishes on another thread, so the test polls. The bound of 20000 one-millisecond
    // sleeps turns a stuck load into a failure instead of a hang.
    for (int i = 0; i < 20000 && !file.isLoaded(); ++i) {
        Tarvik::Threading::sleep(1);
    }
    ASSERT_TRUE(file.isLoaded());
    EXPECT_EQ(file.size(), 4);
    EXPECT_STREQ(file.data(), "OggS");
}

TEST_F(NpFileTest, ADecodedPayloadEndsInANulWhetherItHadOneOrNot)
{
    // The count of 7 leaves the NUL out of the file, so the terminator that the string comparison
    // relies on must come from decoding, and size() does not count it.
    NpFile::write(path("save.sav").c_str(), "head 0;", 7, true);
    NpFile file;
    file.open(path("save.sav").c_str(), true, true, false);
    file.close();
    EXPECT_EQ(file.size(), 7);
    EXPECT_STREQ(file.data(), "head 0;") << "the payload stays after close";
}

TEST_F(NpFileTest, DamagedMissingAndEmptyFilesDecodeToTheEmptyText)
{
    put("damaged.sav", std::string("\x05", 1));
    put("empty.sav", "");
    // One capture spans all three names, so the message checked after the loop has to come from at
    // least one of them, not from each.
    testing::internal::CaptureStderr();
    for (const char* name : {"damaged.sav", "empty.sav", "missing.sav"}) {
        NpFile file;
        file.open(path(name).c_str(), true, true, false);
        EXPECT_EQ(file.size(), 0) << name;
        ASSERT_NE(file.data(), nullptr) << name;
        EXPECT_STREQ(file.data(), "") << name;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("FileIO : can't open file!"), std::string::npos);
}

TEST_F(NpFileTest, WritesTextWithoutItsNulOrWithItWhenCounted)
{
    EXPECT_TRUE(NpFile::write(path("text.txt").c_str(), "abc", -1, false));
    EXPECT_EQ(contents("text.txt"), "abc");
    // A count of 4 takes in the literal's own NUL. The second write also replaces the first file
    // rather than adding to it.
    EXPECT_TRUE(NpFile::write(path("text.txt").c_str(), "abc", 4, false));
    EXPECT_EQ(contents("text.txt"), std::string("abc", 4));
}

TEST_F(NpFileTest, AFailedWriteIsReportedAndKeepsNothingHalfWritten)
{
    testing::internal::CaptureStderr();
    // The folder does not exist and write must not create it. Stderr is captured only to keep the
    // expected report out of the test log.
    EXPECT_FALSE(NpFile::write(path("no-folder/save.sav").c_str(), "x", 1, true));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(path("no-folder/save.sav")));
}

TEST_F(NpFileTest, ExistsAndReadTextSeePlainFilesOnly)
{
    put("config.ini", std::string("a;\0b;", 5));
    EXPECT_TRUE(NpFile::exists(path("config.ini").c_str()));
    EXPECT_FALSE(NpFile::exists(path("missing.ini").c_str()));

    String text;
    NpFile::readText(text, path("config.ini").c_str());
    EXPECT_STREQ(text.text(), "a;") << "the text ends at the first NUL";
    // The same String still holds "a;" here, so a missing file must clear it and not merely leave
    // it alone.
    NpFile::readText(text, path("missing.ini").c_str());
    EXPECT_STREQ(text.text(), "");
}

TEST_F(NpFileTest, AFileOnlyInAnArchiveDoesNotExistButLoads)
{
    put("data.dat", TarvikPack::buildArchive({{"inside.txt", "from the archive"}}));
    // The archive has to be on disk before the file layer is started with its path.
    startFiles({path("data.dat")});
    // exists looks at the disk alone, while open also searches the archives, so a false here does
    // not mean that a load would fail.
    EXPECT_FALSE(NpFile::exists("inside.txt"));
    NpFile file;
    file.open("inside.txt", true, false, false);
    EXPECT_STREQ(file.data(), "from the archive");
}

// A document is read through the file layer whether or not a cache exists, so
// a document that only an archive holds is found.
TEST_F(NpFileTest, ADocumentOnlyInAnArchiveLoadsWithoutACache)
{
    // The entry is stored with '\' and asked for with '/', so the lookup must treat both
    // separators alike.
    put("data.dat", TarvikPack::buildArchive({{"src\\doc.txt", "site{ music 3; }"}}));
    startFiles({path("data.dat")});
    Nml::Document document;
    document.load("src/doc.txt");
    ASSERT_NE(document.findChild("site"), nullptr);
    EXPECT_STREQ(document.findChild("site")->findAttribute("music")->value(0), "3");
}

// Paths reach the file system through the engine's one conversion: '\'
// separates folders, except as the trail byte of a two-byte character, and
// the name on disk is UTF-8.
TEST_F(NpFileTest, PlainFilePathsFollowTheEnginesRule)
{
    const std::string so = "\xE3\x82\xBD"; // ソ in UTF-8, as the folder is named on disk
    std::filesystem::create_directories(path("sub/" + so));
    put("sub/" + so + "/file.txt", "a 1;");
    // ソ in CP932 is 83 5C: read as a separator, its trail byte would cut the
    // name in two.
    for (const std::string& name : {path("sub") + "\\\x83\x5C\\file.txt", path("sub") + "/\x83\x5C/file.txt"}) {
        // Both spellings must reach the one UTF-8 folder made above; the first separates with '\'
        // and the second with '/', and both carry the CP932 name.
        EXPECT_TRUE(NpFile::exists(name.c_str())) << name;
        String text;
        NpFile::readText(text, name.c_str());
        EXPECT_STREQ(text.text(), "a 1;") << name;
    }
}
