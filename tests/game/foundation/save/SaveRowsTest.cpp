/*
 * Tests the text and the sort key of a save's row without writing save files: rowOf() parses a
 * document from a string and hands its root to saveRowText(). Keys of that kind are what
 * NewestSave compares to pick the slot the list starts on. The last test runs stored inputs
 * through the fuzz target for rows.
 */
#include "fuzz/SaveRowFuzzTarget.h"

#include "foundation/Nml/Document.h"
#include "foundation/save/SaveRows.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kHead = "head{year 2026;month 12;day 5;hour 9;minute 30;version 0;}";

// A null text stands for a save that is missing or did not read: saveRowText then gets no root.
// readable and key are handed back where the caller asks for them.
std::string rowOf(int32_t slot, bool exists, const char* text, bool* readable = nullptr, int64_t* key = nullptr)
{
    Nml::Document save;
    if (text) {
        EXPECT_TRUE(save.parse(text, false)) << text;
    }
    String out;
    int64_t ignored = 0;
    const bool read = saveRowText(out, slot, exists, text ? &save.root() : nullptr, key ? key : &ignored);
    if (readable) {
        *readable = read;
    }
    return out.text();
}

int64_t keyOf(const char* head)
{
    int64_t key = -2;
    bool readable = false;
    rowOf(0, true, head, &readable, &key);
    EXPECT_TRUE(readable) << head;
    return key;
}

} // namespace

TEST(SaveRowsTest, RowsShowDatePlayTimeLoopMarkAndNewestLogEntry)
{
    // The slot takes 4 characters and the date 12, then come "play " and the time. The star marks
    // loop 1, and the text after it is the last log entry. 4294969322 is 2^32 + 2026, which would
    // pass as the year 2026 if its upper bits were dropped.
    const struct {
        const char* what;
        int32_t slot;
        bool exists;
        const char* save;
        const char* row;
    } table[] = {
        {"no file", 0, false, nullptr, "0   ------"},
        {"a file that does not read", 11, true, nullptr, "11  無効なファイル"},
        {"a full save", 2, true,
         "head{year 2026;month 12;day 5;hour 9;minute 30;version 0;}system{count 234000,0;}"
         "flag{integer{loop 1;gold 5;}string{}boolean{}}log{森に入った;村に着いた;}party{}bag{}field{}",
         "2   2026/12/5   play    1時間05分 ★村に着いた"},
        {"first loop, empty log", 3, true,
         "head{year 2026;month 1;day 30;hour 0;minute 0;version 0;}system{count 0,1;}flag{integer{loop 0;}}log{}",
         "3   2026/1/30   play   77時間40分 "},
        // A hand-edited save without its elements still gets a row.
        {"nothing but the root", 23, true, "", "23  0/0/0       play    0時間00分 "},
        // A head past what its numbers stand for is damaged, and wins no
        // "newest" for its year.
        {"a year past four digits", 5, true, "head{year 10000;month 1;day 1;hour 0;minute 0;version 0;}",
         "5   無効なファイル"},
        {"the sixtieth minute", 6, true, "head{year 2026;month 1;day 1;hour 0;minute 60;version 0;}",
         "6   無効なファイル"},
        {"a later version", 7, true, "head{year 2026;month 1;day 1;hour 0;minute 0;version 1;}", "7   無効なファイル"},
        {"a spelling that wraps", 8, true, "head{year 4294969322;month 1;day 1;hour 0;minute 0;}", "8   無効なファイル"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(rowOf(row.slot, row.exists, row.save), row.row) << row.what;
    }
}

TEST(SaveRowsTest, KeysGrowWithTheTimeOfWriting)
{
    const int64_t base = keyOf(kHead);
    // Each part is scaled by the number of values the next can take, so a later time gives a
    // larger key. This one is 1085831130.
    EXPECT_EQ(base, ((((2026LL * 12 + 12) * 31 + 5) * 24 + 9) * 60 + 30));
    EXPECT_EQ(keyOf("head{year 2026;month 12;day 5;hour 9;minute 31;}"), base + 1);
    // The key of this head is 5356310400, past what 32 bits hold.
    EXPECT_GT(keyOf("head{year 9999;month 1;day 1;hour 0;minute 0;}"), base);
    bool readable = true;
    rowOf(4, false, nullptr, &readable);
    EXPECT_FALSE(readable);
    rowOf(4, true, nullptr, &readable);
    EXPECT_FALSE(readable);
}

TEST(SaveRowsTest, TheNewestSaveIsPreselectedAndTheLowestSlotAmongEquals)
{
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int64_t>> offers;
        int32_t slot;
    } table[] = {
        {"no save", {}, 0},
        {"slots 2 and 5 of the same minute", {{2, 100}, {5, 100}}, 2},
        {"slot 5 a minute newer", {{2, 100}, {5, 101}}, 5},
        {"an older save later on", {{1, 50}, {7, 200}, {9, 199}}, 7},
        // A hand-edited head can give a negative key; it still counts as a save.
        {"negative keys", {{3, -10}, {4, -20}}, 3},
    };
    for (const auto& row : table) {
        NewestSave newest;
        for (const auto& [slot, key] : row.offers) {
            // The offers run in rising slot order, and an equal key leaves the earlier slot
            // standing.
            newest.offer(slot, key);
        }
        EXPECT_EQ(newest.slot(), row.slot) << row.what;
    }
}

// Saves players edited or disks damaged, and every input a fuzz run found
// faulty.
TEST(SaveRowsTest, FuzzCorpus)
{
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TARVIK_SAVE_ROW_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Opened as binary so that no line ending is changed on the way in.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(saveRowFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    // Without this an emptied corpus folder would pass with nothing tested.
    EXPECT_GT(inputs, 3);
}
