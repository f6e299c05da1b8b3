/*
 * Checks how Archive finds, refuses and reads files, both from a packed archive and, when built
 * without a path, from plain files in folders. Most tests go through load(), which makes the calls
 * in the order a reader needs: open, sizes, allocate, read, close. Archives come either from
 * TarvikPack::buildArchive() or from raw entries and trailers put together to be wrong in one
 * place. CapturedLog must exist before the call under test, because refusals are reported in the
 * log. The last tests cover the path rule, the making of folders and the opening of regular files.
 */
#include "Archive.h"
#include "ArchiveWriter.h"
#include "FileIOTestSupport.h"
#include "SpecialFiles.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/FileIO/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>

using FileIOTest::archiveOf;
using FileIOTest::CapturedLog;
using FileIOTest::putWord;
using FileIOTest::RawEntry;
using FileIOTest::TemporaryFolder;
using FileIOTest::trailer;
using FileIOTest::writeFile;
using Tarvik::FileIO::Archive;

namespace {

// The whole file as the load thread would read it from this source, or
// nothing when the source does not have it.
std::optional<std::string> load(Archive& source, const std::string& path)
{
    // A value that a failed open must replace: the check below wants -1, so an entry left
    // untouched is noticed.
    int entry = -2;
    std::FILE* stream = source.open(&entry, path.c_str());
    if (!stream) {
        EXPECT_EQ(entry, -1);
        return std::nullopt;
    }
    std::int64_t stored = 0;
    std::int64_t unpacked = 0;
    source.sizes(&stored, &unpacked, entry, stream);
    // The size of the buffer depends on the entry, since a packed one needs room for its unpacked
    // form as well. The caller owns the buffer and frees it with delete[].
    char* buffer = source.allocate(stored, entry);
    bool error = source.read(buffer, stored, entry, stream);
    // Closed before the outcome is looked at, so a failed read gives its stream back too.
    source.close(stream);
    std::optional<std::string> result;
    if (!error) {
        // Built from a length because the content may hold null bytes, and the buffer may be
        // larger than the unpacked file.
        result = std::string(buffer, static_cast<std::size_t>(unpacked));
    }
    delete[] buffer;
    return result;
}

// Only seven different lines come up in forty, so packing has plenty to repeat.
std::string compressible()
{
    std::string s;
    for (int i = 0; i < 40; ++i) {
        s += "<unit name=\"slime\" level=\"" + std::to_string(i % 7) + "\"/>\n";
    }
    return s;
}

// A fixed seed makes each call with the same size return the same bytes, so the test can compare
// against a second call. The top byte of the state is taken because the low bits of such a
// generator repeat quickly; the unsigned arithmetic wraps by definition.
std::string noise(int size)
{
    std::string s;
    unsigned x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        s.push_back(static_cast<char>(x >> 24));
    }
    return s;
}

struct RefusalCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::optional<std::string> bytes; // none: no file at all
    // The text up to the path, which the test appends because the temporary folder is known only
    // when it runs.
    const char* message;
};

class ArchiveRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(ArchiveRefuses, LogsTheReasonAndHoldsNothing)
{
    const RefusalCase& c = GetParam();
    TemporaryFolder folder;
    std::string path = folder / "broken.dat";
    if (c.bytes) {
        writeFile(path, *c.bytes);
    }
    // Set up before the archive, whose constructor is what checks the file and logs the reason.
    CapturedLog log;
    Archive archive(path.c_str());
    // Compared whole, so a second complaint or a missing path fails as well.
    EXPECT_EQ(log.text(), std::string(c.message) + path + "\n");
    EXPECT_EQ(archive.fileNumber(), 0);
    // A refused archive must still answer a lookup, with nothing.
    EXPECT_FALSE(load(archive, "a"));
}

// Five bytes, the packed size that the entries below give for it.
const std::string kOneEntryData = "hello";

// The trailer is eight bytes and its two numbers multiply to the table's offset, so seven bytes
// cannot even hold a trailer. A raw entry lists its data block, packed size, unpacked size, buffer
// size, name length and name. The row {0, 5, 9, 4, 1, "a"} thus has five packed bytes for a buffer
// of four. Rows that wrap in 32 bits would look valid to a check done in that width.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveRefuses,
    testing::Values(RefusalCase{"Missing", std::nullopt, "can't open archive: "},
                    RefusalCase{"SevenBytes", std::string(7, '\0'), "archive size is illegal ( too small ): "},
                    // The table leaves no room after its count: an empty archive.
                    RefusalCase{"TableTwelveBytesBeforeTheEnd", std::string(4, '\0') + trailer(1, 0),
                                "archive size is illegal ( wrong table ): "},
                    RefusalCase{"TablePastTheEnd", std::string(16, '\0') + trailer(16, 1000),
                                "archive size is illegal ( wrong table ): "},
                    // 0x10000 blocks of 0x10000 bytes: wraps to 0 in 32 bits.
                    RefusalCase{"TableOffsetBeyond32Bits", std::string(16, '\0') + trailer(0x10000, 0x10000),
                                "archive size is illegal ( wrong table ): "},
                    RefusalCase{"MoreEntriesThanTheFileHolds", std::string("\x64\0\0\0\0\0\0\0", 8) + trailer(1, 0),
                                "archive size is illegal ( wrong file number ): "},
                    // 0x10000001 entries of 16 bytes: wraps to 16 in 32 bits.
                    RefusalCase{"EntryCountBeyond32Bits", std::string("\x01\0\0\x10\0\0\0\0", 8) + trailer(1, 0),
                                "archive size is illegal ( wrong file number ): "},
                    RefusalCase{"DataRunsIntoTheTable", archiveOf(kOneEntryData, {{1, 5, 5, 5, 1, "a"}}),
                                "archive size is illegal ( wrong entry ): "},
                    RefusalCase{"DataBlockBeyond32Bits", archiveOf(kOneEntryData, {{0xffffffffu, 5, 5, 5, 1, "a"}}),
                                "archive size is illegal ( wrong entry ): "},
                    RefusalCase{"PackedStreamLargerThanItsBuffer", archiveOf(kOneEntryData, {{0, 5, 9, 4, 1, "a"}}),
                                "archive size is illegal ( wrong entry ): "},
                    RefusalCase{"BufferFarLargerThanTheFile", archiveOf(kOneEntryData, {{0, 5, 9, 0x7fffffff, 1, "a"}}),
                                "archive size is illegal ( wrong entry ): "},
                    RefusalCase{"NameRunsIntoTheTrailer", archiveOf(kOneEntryData, {{0, 5, 5, 5, 40, "a"}}),
                                "archive size is illegal ( wrong entry ): "},
                    RefusalCase{"NameOverTheCap",
                                archiveOf(kOneEntryData, {{0, 5, 5, 5, 1025, std::string(1025, 'n')}}),
                                "archive size is illegal ( wrong entry ): "}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(Archive, AFolderIsNoArchive)
{
    TemporaryFolder folder;
    CapturedLog log;
    Archive archive(folder.path().c_str());
    // Two lines: the one about the folder comes from the layer that opens files, the other from
    // the archive that got no stream.
    EXPECT_EQ(log.text(), "FileIO : a folder, not a file, not read ( " + folder.path() +
                              " )\ncan't open archive: " + folder.path() + "\n");
    EXPECT_EQ(archive.fileNumber(), 0);
}

class ArchiveLookup : public testing::Test {
protected:
    void SetUp() override
    {
        // Names are stored with backslashes, as the lookups below rely on. One name occurs twice
        // and one file is empty, so that both cases go through the same table as the ordinary
        // ones.
        writeFile(mPath, TarvikPack::buildArchive({
                             {"src\\data\\unit.txt", compressible()},
                             {"raw.bin", noise(300)},
                             {"src\\ソ\\face.txt", "so"},
                             {"dup.txt", "first"},
                             {"dup.txt", "second"},
                             {"empty.txt", ""},
                         }));
    }

    TemporaryFolder mFolder;
    // Built from mFolder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::string mPath = mFolder / "pack.dat";
    CapturedLog mLog;
};

TEST_F(ArchiveLookup, FindsEntriesWithEitherSeparator)
{
    Archive archive(mPath.c_str());
    // Both entries named dup.txt count, although a lookup reaches only the first.
    EXPECT_EQ(archive.fileNumber(), 6);
    EXPECT_EQ(load(archive, "src\\data\\unit.txt"), compressible());
    EXPECT_EQ(load(archive, "src/data/unit.txt"), compressible());
    EXPECT_EQ(load(archive, "raw.bin"), noise(300));
    // An empty file is found and read as empty text, which differs from the nothing that a missing
    // file gives.
    EXPECT_EQ(load(archive, "empty.txt"), "");
    // Case matters, and the next line shows that a bare file name does not match an entry stored
    // with folders.
    EXPECT_FALSE(load(archive, "src/data/UNIT.txt"));
    EXPECT_FALSE(load(archive, "unit.txt"));
    // A name that is not found is an ordinary answer and leaves no line in the log.
    EXPECT_EQ(mLog.text(), "");
}

// An archive is named by the program (the game's own three, a tool's
// command line), not by the data: any folder's path opens it.
TEST_F(ArchiveLookup, AnArchiveOpensByItsAbsolutePath)
{
    // The fixture's path is joined to the current folder to get one that starts at the root.
    const std::string absolute = (std::filesystem::current_path() / mPath).string();
    Archive archive(absolute.c_str());
    EXPECT_EQ(archive.fileNumber(), 6);
    EXPECT_EQ(load(archive, "raw.bin"), noise(300));
    EXPECT_EQ(mLog.text(), "");
}

TEST_F(ArchiveLookup, KeepsTheTrailByte5COfATwoByteName)
{
    Archive archive(mPath.c_str());
    // The second byte of ソ is 0x5C, the same as a backslash. Treating separators byte by byte
    // would change the name itself; the character must be passed over whole.
    EXPECT_EQ(load(archive, "src/ソ/face.txt"), "so");
    EXPECT_EQ(load(archive, "src\\ソ\\face.txt"), "so");
}

TEST_F(ArchiveLookup, TheFirstOfTwoEqualNamesWins)
{
    Archive archive(mPath.c_str());
    EXPECT_EQ(load(archive, "dup.txt"), "first");
}

TEST_F(ArchiveLookup, PacksTextAndStoresNoiseRaw)
{
    Archive archive(mPath.c_str());
    // Asks for the sizes without reading, since they alone tell whether an entry was packed.
    auto sizes = [&](const char* path) {
        int entry = -1;
        std::FILE* stream = archive.open(&entry, path);
        std::int64_t stored = 0;
        std::int64_t unpacked = 0;
        archive.sizes(&stored, &unpacked, entry, stream);
        return std::make_pair(stored, unpacked);
    };
    auto text = sizes("src/data/unit.txt");
    // Fewer bytes stored than unpacked means packed; equal numbers below mean that the entry was
    // stored as it is.
    EXPECT_LT(text.first, text.second);
    auto raw = sizes("raw.bin");
    EXPECT_EQ(raw.first, raw.second);
}

TEST(Archive, DamagedPackedEntriesFailToDecompress)
{
    struct Case {
        const char* name;
        std::string stream;
    };
    // A match reaching back before the start of the output, and a stream
    // that ends after two of the ten bytes it should give.
    for (const Case& c :
         {Case{"before the start", std::string("\x80\x05\x00\x00", 4)}, Case{"short", std::string("\x01xy", 3)}}) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        std::string path = folder / "bad.dat";
        std::uint32_t size = static_cast<std::uint32_t>(c.stream.size());
        // The entry itself is consistent: the stream's real size, ten bytes unpacked, and a buffer
        // with room for both. It passes the checks on opening, so the damage can only come to
        // light while unpacking.
        writeFile(path, archiveOf(c.stream, {{0, size, 10, size + 10, 1, "a"}}));
        CapturedLog log;
        Archive archive(path.c_str());
        // Confirms that the archive was accepted; otherwise the failed load below would prove
        // nothing about unpacking.
        ASSERT_EQ(archive.fileNumber(), 1);
        EXPECT_FALSE(load(archive, "a"));
        EXPECT_EQ(log.text(), "Decompression Failed!\n");
    }
}

TEST(PlainFiles, OpenWithEitherSeparatorAndTwoByteNames)
{
    TemporaryFolder folder;
    // On disk the name is UTF-8, while the paths asked for below are in the game's own encoding,
    // so a match also shows the conversion.
    writeFile(folder.path() + "/" + reinterpret_cast<const char*>(u8"ソ/face.txt"), "plain");
    // Built without a path, an Archive reads files straight from folders.
    Archive plain;
    EXPECT_TRUE(plain.isPlain());
    EXPECT_EQ(load(plain, folder.path() + "/ソ\\face.txt"), "plain");
    EXPECT_EQ(load(plain, folder.path() + "\\ソ/face.txt"), "plain");
    EXPECT_FALSE(load(plain, folder.path() + "/ソ\\missing.txt"));
    // A folder is not a file of this source.
    EXPECT_FALSE(load(plain, folder.path() + "/ソ"));
}

// A ".." segment, with either separator, or a path from the root could
// reach out of the game's folder: the path names no file, though the file
// is there.
TEST(PlainFiles, APathOutOfTheGameFolderNamesNoFile)
{
    TemporaryFolder folder;
    writeFile(folder / "secret.txt", "outside");
    // Makes the folder run, so that the upward paths below lead to a file that exists and are
    // refused for their form alone.
    writeFile(folder / "run/inside.txt", "inside");
    Archive plain;
    CapturedLog log;
    const std::string run = folder.path() + "/run/";
    const std::string absolute = (std::filesystem::current_path() / folder.path() / "secret.txt").string();
    EXPECT_FALSE(load(plain, run + "../secret.txt"));
    EXPECT_FALSE(load(plain, run + "..\\secret.txt"));
    // has() follows the same rule as open() and logs its refusal too, which is why five questions
    // leave five lines.
    EXPECT_FALSE(plain.has((run + "../secret.txt").c_str()));
    EXPECT_FALSE(load(plain, absolute));
    EXPECT_FALSE(plain.has(absolute.c_str()));
    EXPECT_EQ(log.text(), "FileIO : path leaves the game's folder, not used ( " + run +
                              "../secret.txt )\nFileIO : path leaves the game's folder, not used ( " + run +
                              "..\\secret.txt )\nFileIO : path leaves the game's folder, not used ( " + run +
                              "../secret.txt )\nFileIO : path leaves the game's folder, not used ( " + absolute +
                              " )\nFileIO : path leaves the game's folder, not used ( " + absolute + " )\n");
    // Dots that are no upward segment, and a '\' that is the trail byte of
    // ソ, are names like others.
    for (const char* path : {"a/...", "a/..b", "..a/b", "ソ..", "ソ/.x"}) {
        EXPECT_FALSE(Tarvik::FileIO::leavesGameFolder(path)) << path;
    }
    // A lead byte without its trail becomes '?' on its way to the system,
    // and the '/' it seemed to hold is a separator there; a path from the
    // root leaves by either separator.
    for (const char* path : {"..", "../a", "a/..", "a\\..\\b", "ソ/../a", "a\x81/../b", "\x81/..", "/etc/passwd",
                             "\\etc\\passwd", "/"}) {
        // Any upward segment counts, even one that would cancel out: a\..\b is refused although it
        // ends up inside.
        EXPECT_TRUE(Tarvik::FileIO::leavesGameFolder(path)) << path;
    }
    // The rule must not catch ordinary paths, so the file inside still loads.
    EXPECT_EQ(load(plain, run + "inside.txt"), "inside");
    // Read as two-byte text, the lone lead byte seems to swallow the slash and hide the first
    // upward step. Once it has become '?', the path climbs out of run to secret.txt; the empty
    // result means that no path is passed on.
    EXPECT_EQ(Tarvik::FileIO::nativePath((run + "x\x81/../../secret.txt").c_str()), "");
}

// The game's folders (its saves, its screenshots) are made through the file
// layer, under its rule for paths.
TEST(PlainFiles, AFolderIsMadeInsideTheGameFolderOnly)
{
    TemporaryFolder folder;
    writeFile(folder / "taken", "a file");
    const std::string absolute = (std::filesystem::current_path() / folder.path() / "absolute").string();
    CapturedLog log;
    EXPECT_TRUE(Tarvik::FileIO::makeFolder((folder / "savedata").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "savedata"));
    EXPECT_TRUE(Tarvik::FileIO::makeFolder((folder / "savedata").c_str())) << "a folder already there";
    EXPECT_FALSE(Tarvik::FileIO::makeFolder((folder / "taken").c_str())) << "a file in its place";
    // Refused by its form: without the upward segment it would name a folder next to savedata.
    EXPECT_FALSE(Tarvik::FileIO::makeFolder((folder / "savedata/../up").c_str()));
    EXPECT_FALSE(Tarvik::FileIO::makeFolder(absolute.c_str()));
    // Looked up on disk, because a false result alone would not show that nothing was made.
    EXPECT_FALSE(std::filesystem::exists(folder / "up"));
    EXPECT_FALSE(std::filesystem::exists(absolute));
    // Only the two paths that break the rule are logged; the file in the folder's place fails
    // without a line.
    EXPECT_EQ(log.text(), "FileIO : path leaves the game's folder, not used ( " + (folder / "savedata/../up") +
                              " )\nFileIO : path leaves the game's folder, not used ( " + absolute + " )\n");
}

// Opening a device may act at once, so a path is looked at first and only a
// regular file of its reader's size is opened: the system reports no open of
// the others.
TEST(PlainFiles, OnlyARegularFileOfItsSizeIsOpened)
{
    TemporaryFolder folder;
    const struct {
        SpecialFiles::Kind kind;
        std::int64_t size;
        bool opened;
    } cases[] = {
        {SpecialFiles::Kind::Pipe, 0, false},
        {SpecialFiles::Kind::Oversized, 11, false},
        {SpecialFiles::Kind::Oversized, 10, true},
    };
    // One path serves each case in turn, so the thing planted there is what differs.
    const std::string path = folder.path() + "/device";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SpecialFiles::plant(path, c.kind, c.size);
        // Non-blocking, so that the read below returns at once when no open was reported instead
        // of waiting for one.
        const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watcher, 0);
        // The watch comes after the planting and before the call under test, so only opens made by
        // that call are counted.
        ASSERT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN), 0);
        CapturedLog log;
        // The limit is ten bytes and includes its end: the file of 10 is opened, the one of 11 is
        // not.
        const int fd = Tarvik::FileIO::openRegularFile(path, 10);
        EXPECT_EQ(fd >= 0, c.opened);
        if (fd >= 0) {
            ::close(fd);
        }
        // The kernel fills this with inotify_event records, hence the alignment.
        alignas(inotify_event) char events[4096];
        const ssize_t n = ::read(watcher, events, sizeof events);
        // With nothing to report the read returns -1, so n > 0 means that the system did see an
        // open.
        EXPECT_EQ(n > 0, c.opened) << "an open the system saw";
        ::close(watcher);
    }
}

} // namespace
