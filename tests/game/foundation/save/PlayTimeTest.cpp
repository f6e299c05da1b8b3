/*
 * Pins how play time is kept as two counters, frames within a lap of 0xFFFFFF and whole laps, and
 * how it is set, ticked, saved and shown. readTime() builds a time through the attribute reader,
 * as a load does. That way a test reaches lap counts that set(), which takes one int32_t total,
 * cannot.
 */
#include "foundation/save/PlayTime.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Without passed, a read that fails its check fails the test; with it, the caller judges.
PlayTime readTime(const char* values, bool* passed = nullptr)
{
    Nml::Document document;
    PlayTime time;
    Nml::NumberCheck check;
    time.read(*document.addAttribute("count", values), check);
    if (passed) {
        *passed = check.passed();
    } else {
        EXPECT_TRUE(check.passed()) << values << ": " << check.problem();
    }
    return time;
}

} // namespace

TEST(PlayTimeTest, SetSplitsIntoFramesAndWraps)
{
    const struct {
        int32_t total;
        int32_t frames;
        int32_t wraps;
    } table[] = {
        {0, 0, 0},
        {0xFFFFFE, 0xFFFFFE, 0},
        {0xFFFFFF, 0, 1},
        {0xFFFFFF * 2 + 5, 5, 2},
    };
    for (const auto& row : table) {
        PlayTime time;
        time.set(row.total);
        EXPECT_EQ(time.frames(), row.frames) << row.total;
        EXPECT_EQ(time.wraps(), row.wraps) << row.total;
    }
}

TEST(PlayTimeTest, TickWrapsAfterTheLastFrame)
{
    PlayTime time;
    time.tick();
    EXPECT_EQ(time.frames(), 1);
    // Three laps and the last frame of the next: frames 0xFFFFFE, wraps 3, so one tick gives 0 and
    // 4.
    time.set(0xFFFFFF * 3 + 0xFFFFFE);
    time.tick();
    EXPECT_EQ(time.frames(), 0);
    EXPECT_EQ(time.wraps(), 4);
    // At the last wrap a save can hold, the clock stops.
    PlayTime last = readTime("16777214,2147483647");
    last.tick();
    EXPECT_EQ(last.frames(), 0xFFFFFE);
    EXPECT_EQ(last.wraps(), INT_MAX);
}

// A counter outside its lap or below 0 is no time the clock keeps: the read
// fails its check and leaves it at 0.
TEST(PlayTimeTest, CountersOutsideTheirRangesFailTheRead)
{
    // 16777215 is the lap itself, one past the last frame; x1000000 is 16777216 in hex, and
    // 2147483648 is one more than an int32_t holds.
    for (const char* values : {"16777215,0", "2147483647,0", "-1,0", "0,-1", "x1000000,0", "0,2147483648"}) {
        bool passed = true;
        const PlayTime time = readTime(values, &passed);
        EXPECT_FALSE(passed) << values;
        EXPECT_EQ(time.frames() | time.wraps(), 0) << values;
    }
}

TEST(PlayTimeTest, WritesAndReadsTheCountAttribute)
{
    PlayTime time;
    time.set(0xFFFFFF + 1234);
    Nml::Document document;
    time.write(document, "count");
    String text;
    document.toText(text, false);
    EXPECT_STREQ(text.text(), "count 1234,1;");
    const PlayTime back = readTime("1234,1");
    EXPECT_EQ(back.frames(), 1234);
    EXPECT_EQ(back.wraps(), 1);
}

TEST(PlayTimeTest, FormatsHoursAndMinutes)
{
    // A minute is 3600 frames: 234000 / 3600 = 65 minutes, or 1:05. A wrap counts as 77:40 with
    // its odd seconds dropped, so three give 231 hours and 120 minutes, shown as 233:00. 200 wraps
    // make 15533:20, and the hours lose their leading 1.
    const struct {
        const char* count;
        const char* text;
    } table[] = {
        {"0,0", "   0時間00分"},
        {"234000,0", "   1時間05分"},
        {"673200,0", "   3時間07分"},
        {"0,1", "  77時間40分"},
        // The minutes of a wrap carry into the hours.
        {"0,3", " 233時間00分"},
        // Four characters keep the last four digits of longer hours.
        {"0,200", "5533時間20分"},
        {"0,2147483647", "6583時間40分"},
    };
    for (const auto& row : table) {
        String text;
        readTime(row.count).format(text);
        EXPECT_STREQ(text.text(), row.text) << row.count;
    }
}
