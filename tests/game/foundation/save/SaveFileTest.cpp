/*
 * Runs saves through real files in a folder of the test's own: build() lays a play state out under
 * a head with the pinned time, write() packs it into a slot, and read() or listSaveRows() takes it
 * back. Bad contents, foreign names and special files are also put beside or in place of the slots
 * by hand. The tests hold the rule that these give a damaged or an empty row, while a good slot
 * stays as it is.
 */
#include "FakePlayState.h"
#include "FileLayerFixture.h"
#include "SpecialFiles.h"

#include "foundation/files/NpFile.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveRows.h"
#include "foundation/text/String.h"

#include "platform/system/LocalTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Global because the time source is a plain function pointer, which cannot carry a fixture's
// state.
platform::LocalTime gNow;

platform::LocalTime pinnedTime()
{
    return gNow;
}

// The + 1 packs the closing NUL too, as a written save holds it.
std::string packed(const std::string& text)
{
    Tarvik::Array<char> out;
    const int32_t size = NpFile::encode(&out, text.c_str(), static_cast<int32_t>(text.size()) + 1);
    return std::string(out.data(), static_cast<size_t>(size));
}

class Rows : public SaveRowList {
public:
    void addRow(int32_t slot, const char* text) override
    {
        // Rows must come in slot order from 0 with none skipped; the tests index texts by slot.
        EXPECT_EQ(slot, static_cast<int32_t>(texts.size()));
        texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

// Saves in a folder of the test's own, which is the working folder meanwhile,
// stamped with a time the test sets.
class SaveFileTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        // Save paths are relative ("savedata/3.sav"), so moving the working folder moves the
        // saves. The old one is kept first, for TearDown to restore.
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        gNow = platform::LocalTime{2026, 12, 15, 9, 5, 0};
        platform::setLocalTimeSource(&pinnedTime);
    }

    void TearDown() override
    {
        platform::setLocalTimeSource(nullptr);
        std::filesystem::current_path(mPrevious);
        FileLayerTest::TearDown();
    }

    bool save(int32_t slot, const FakePlayState& state)
    {
        SaveDocument document;
        document.build(*state.handle());
        return document.write(slot);
    }

    std::filesystem::path mPrevious;
};

TEST(SaveFilesTest, SlotPaths)
{
    char path[kSavePathCapacity];
    saveFilePath(path, 0);
    EXPECT_STREQ(path, "savedata/0.sav");
    saveFilePath(path, 23);
    EXPECT_STREQ(path, "savedata/23.sav");
}

TEST_F(SaveFileTest, TheFirstSaveMakesTheFolderAndReadsBack)
{
    ASSERT_FALSE(std::filesystem::exists("savedata"));
    EXPECT_FALSE(anySaveExists());
    FakePlayState state;
    state.time.set(234000);
    state.loop = 1;
    state.log = {"森に入った", "村に着いた"};
    SaveDocument written;
    written.build(*state.handle());
    ASSERT_TRUE(written.write(3));
    EXPECT_TRUE(saveFileExists(3));
    EXPECT_FALSE(saveFileExists(2));
    EXPECT_TRUE(anySaveExists());

    // Packed compact text with its NUL, the head first.
    const std::string file = contents("savedata/3.sav");
    std::vector<char> payload(NpFile::kMaxPayloadSize);
    const int32_t size =
        NpFile::decode(payload.data(), NpFile::kMaxPayloadSize, file.data(), static_cast<int32_t>(file.size()));
    ASSERT_GT(size, 0);
    const std::string text(payload.data(), static_cast<size_t>(size));
    EXPECT_EQ(text.back(), '\0');
    // rfind from position 0 tests for a prefix. The head carries gNow as SetUp set it, and 234000
    // frames are less than one wrap, hence "234000,0".
    EXPECT_EQ(text.rfind("head{year 2026;month 12;day 15;hour 9;minute 5;version 0;}system{count 234000,0;}flag{", 0),
              0u)
        << text;
    EXPECT_EQ(file.find("head{"), std::string::npos) << "the save is not packed";

    SaveDocument read;
    EXPECT_TRUE(read.isInvalid());
    ASSERT_TRUE(read.read(3));
    EXPECT_FALSE(read.isInvalid());
    String before;
    String after;
    // The two documents are compared as compact text, which covers names, values and their order
    // at once.
    written.toText(before, false);
    read.toText(after, false);
    EXPECT_STREQ(after.text(), before.text());
    read.reset();
    EXPECT_TRUE(read.isInvalid());
    EXPECT_EQ(read.childCount(), 0);
}

TEST_F(SaveFileTest, DamagedAndMissingSavesDoNotRead)
{
    const std::string good = packed("head{year 2026;month 1;day 1;hour 0;minute 0;version 0;}system{count 0,0;}");
    std::string flipped = good;
    // One bit changes in the middle of the packed bytes; the length stays.
    flipped[flipped.size() / 2] ^= 0x20;
    // folder puts a folder in place of the file, and reads is what SaveDocument::read must return.
    // The list's row is the damaged one in either case.
    const struct {
        const char* what;
        std::string bytes;
        bool folder = false;
        bool reads = false;
    } table[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one byte changed", flipped},
        {"plain text edited by hand", "head{year 2026;month 1;day 1;hour 0;minute 0;version 0;}"},
        {"packed text that does not parse", packed("head{year 2026;")},
        // Nothing that could be read: the program must go on.
        {"a folder of the slot's name", "", true},
        // It reads, but the game refuses it at sight.
        {"a save without its field", good, false, true},
    };
    std::filesystem::create_directory("savedata");
    for (const auto& row : table) {
        // The slot may hold a file or a folder from the row before; remove_all takes both, and
        // does nothing when there is none.
        std::filesystem::remove_all("savedata/6.sav");
        if (row.folder) {
            std::filesystem::create_directory("savedata/6.sav");
        } else {
            put("savedata/6.sav", row.bytes);
        }
        // Being there is not being readable: a folder or an empty file counts as existing, so the
        // list shows a damaged slot and not a free one.
        EXPECT_TRUE(saveFileExists(6)) << row.what;
        SaveDocument document;
        EXPECT_EQ(document.read(6), row.reads) << row.what;
        EXPECT_EQ(document.isInvalid(), !row.reads) << row.what;
        Rows rows;
        listSaveRows(rows);
        EXPECT_EQ(rows.texts[6], "6   無効なファイル") << row.what;
    }
    SaveDocument missing;
    EXPECT_FALSE(missing.read(7));
    EXPECT_TRUE(missing.isInvalid());
}

TEST_F(SaveFileTest, AFailedWriteLeavesThePreviousSaveWhole)
{
    FakePlayState state;
    ASSERT_TRUE(save(4, state));
    const std::string before = contents("savedata/4.sav");
    // More than a packed file holds.
    state.log.assign(40000, std::string(16, 'x'));
    for (size_t i = 0; i < state.log.size(); ++i) {
        // The numbers make the entries differ: 16 x's and one to five digits each, 828890
        // characters in all.
        state.log[i] += std::to_string(i);
    }
    EXPECT_FALSE(save(4, state));
    EXPECT_EQ(contents("savedata/4.sav"), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("savedata")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"4.sav"}) << "a temporary file was left behind";

    // A folder of the slot's name is not a file to write: it stays.
    std::filesystem::create_directory("savedata/5.sav");
    // A short log again, so that the folder is what stops this write.
    state.log.clear();
    EXPECT_FALSE(save(5, state));
    EXPECT_TRUE(std::filesystem::is_directory("savedata/5.sav"));
}

// Whatever is in a slot's place, the list shows it as a damaged slot beside
// a good one, and nothing it holds ends the game (its failed loads would).
TEST_F(SaveFileTest, SlotsThatHoldNoFileToReadAreInvalid)
{
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    FakePlayState state;
    ASSERT_TRUE(save(2, state));
    for (const SpecialFiles::Row& row : SpecialFiles::kRows) {
        SCOPED_TRACE(row.name);
        // The size is 2147483648, one more than an int32_t holds.
        SpecialFiles::plant("savedata/6.sav", row.kind, int64_t(1) << 31);
        const bool there = row.kind != SpecialFiles::Kind::Missing;
        EXPECT_EQ(saveFileExists(6), there);
        Rows rows;
        // Starts as true, so that the check below fails if the block never stored a result.
        bool read = true;
        ASSERT_TRUE(SpecialFiles::endsInTime("savedata/6.sav", [&] {
            listSaveRows(rows);
            SaveDocument document;
            read = document.read(6);
        }));
        EXPECT_FALSE(read);
        ASSERT_EQ(rows.texts.size(), 24u);
        EXPECT_EQ(rows.texts[6], there ? "6   無効なファイル" : "6   ------");
        EXPECT_EQ(rows.texts[2].substr(0, 16), "2   2026/12/15  ");
        // A save in its place replaces it, but for a folder, which stays;
        // neither waits on the pipe.
        bool written = false;
        ASSERT_TRUE(SpecialFiles::endsInTime("savedata/6.sav", [&] { written = save(6, state); }));
        const bool folder = row.kind == SpecialFiles::Kind::Folder;
        EXPECT_EQ(written, !folder);
        // A new object reads what the write left: the save, or the folder that is still there.
        EXPECT_EQ(SaveDocument().read(6), !folder);
    }
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
}

// A slot file is read up to twice the scratch area, the most a packed save
// can take, and refused unread one byte beyond it.
TEST_F(SaveFileTest, ASlotFileIsReadUpToTheLargestPackedSave)
{
    std::filesystem::create_directory("savedata");
    for (const int64_t size : {2 * int64_t(NpFile::kScratchSize), 2 * int64_t(NpFile::kScratchSize) + 1}) {
        SCOPED_TRACE(size);
        SpecialFiles::plant("savedata/7.sav", SpecialFiles::Kind::Oversized, size);
        testing::internal::CaptureStderr();
        // Neither file is a save, so both reads fail; the log tells whether the size alone turned
        // the file away.
        EXPECT_FALSE(SaveDocument().read(7));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("larger than its reader takes") == std::string::npos, size == 2 * NpFile::kScratchSize)
            << log;
    }
}

TEST_F(SaveFileTest, OnlyTheTwentyFourSlotNamesAreSaves)
{
    std::filesystem::create_directory("savedata");
    const std::string save = packed("head{year 2026;month 1;day 1;hour 0;minute 0;version 0;}");
    // Near misses of a slot name: a leading zero, one past the last slot 23, a negative number, no
    // number, an added ending, capitals.
    for (const char* name : {"03.sav", "24.sav", "-1.sav", "x.sav", "3.sav.bak", "3.SAV"}) {
        put(std::string("savedata/") + name, save);
    }
    EXPECT_FALSE(anySaveExists());
    Rows rows;
    // With no save to preselect the answer is 0, the same as for a save in slot 0.
    EXPECT_EQ(listSaveRows(rows), 0);
    ASSERT_EQ(rows.texts.size(), 24u);
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        // The slot number is padded to four characters, so the text after it starts at 4 for "3"
        // and for "11".
        EXPECT_EQ(rows.texts[slot].substr(4), "------") << slot;
    }
}

TEST_F(SaveFileTest, TheListPreselectsTheNewestSave)
{
    FakePlayState state;
    ASSERT_TRUE(save(5, state));
    ASSERT_TRUE(save(2, state));
    Rows rows;
    EXPECT_EQ(listSaveRows(rows), 2) << "among saves of one minute the lowest slot";
    // replace changes texts[5] in place, so from here on that row begins with 2; the second half
    // of the test lists into a fresh Rows.
    EXPECT_EQ(rows.texts[2], rows.texts[5].replace(0, 1, "2"));
    EXPECT_EQ(rows.texts[0], "0   ------");

    // One minute past SetUp's 5, the smallest step the head can show.
    gNow.minute = 6;
    ASSERT_TRUE(save(5, state));
    Rows later;
    EXPECT_EQ(listSaveRows(later), 5);
    EXPECT_EQ(later.texts[5].substr(0, 16), "5   2026/12/15  ");
}

} // namespace
