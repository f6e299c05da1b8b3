#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(AssertDeathTest, WritesFileLineAndExpressionWithoutABox)
{
    int line = __LINE__ + 1;
    EXPECT_EXIT(ASSERT(1 + 1 == 3 && "arithmetic is broken."), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                "Critical Error!.*AssertTest\\.cpp:" + std::to_string(line) +
                    " : 1 \\+ 1 == 3 && \"arithmetic is broken\\.\"");
}

TEST(AssertDeathTest, ExitsAtOnceWithoutDestructors)
{
    struct Noisy {
        ~Noisy() { std::fputs("destructor ran", stderr); }
    };
    EXPECT_EXIT(
        {
            static Noisy atExit;
            Noisy local;
            ASSERT(false && "stop");
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode),
        testing::AllOf(testing::HasSubstr("false && \"stop\""), testing::Not(testing::HasSubstr("destructor ran"))));
}

TEST(AssertDeathTest, OverlongTextIsCutOnACharacterBoundary)
{
    // "f:1 : " and then two-byte characters: the 8 KiB buffer ends inside
    // one of them, which must be dropped whole. On standard error the text is
    // UTF-8, so the last character shows as E3 82 A2.
    std::string expression;
    for (int i = 0; i < 5000; ++i) {
        expression += "\x83\x41";
    }
    EXPECT_EXIT(Tarvik::assertionFailed("f", 1, expression.c_str()), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::EndsWith("\xE3\x82\xA2\n"));
}

// Refused data ends the game as a failed check does; only a handler tells
// the two apart, and one that returns leaves the box and the end as they were.
TEST(AssertDeathTest, RefusedDataEndsAsACheckAndReachesTheHandlerAsData)
{
    EXPECT_EXIT(Tarvik::dataRefused("Reader.cpp", 94, "race.txt line 20: no trail byte"),
                testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                "Critical Error!.*Reader\\.cpp:94 : race\\.txt line 20: no trail byte");
    struct Case {
        void (*fail)(const char*, int, const char*);
        int exitCode;
    } cases[] = {{Tarvik::assertionFailed, 70}, {Tarvik::dataRefused, 71}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                Tarvik::setAssertionHandler([](const char* message, Tarvik::Failure failure) {
                    std::fprintf(stderr, "handled: %s\n", message);
                    std::_Exit(failure == Tarvik::Failure::Data ? 71 : 70);
                });
                c.fail("f.cpp", 7, "text");
            },
            testing::ExitedWithCode(c.exitCode), "handled: f\\.cpp:7 : text");
    }
    EXPECT_EXIT(
        {
            Tarvik::setAssertionHandler([](const char*, Tarvik::Failure) {});
            Tarvik::dataRefused("f.cpp", 7, "left to the box");
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), "Critical Error!.*left to the box");
}

TEST(ShiftJis, LeadBytesAndBoundaries)
{
    struct Case {
        unsigned char byte;
        bool lead;
    } cases[] = {{0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xA1, false},
                 {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}, {0x41, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tarvik::isLeadByte(c.byte), c.lead) << int(c.byte);
    }
    const char text[] = "a\x83\x41\xB1z"; // a, a two-byte character, a half-width kana, z
    EXPECT_EQ(Tarvik::characterBoundary(text, 5, 2), 1u);
    EXPECT_EQ(Tarvik::characterBoundary(text, 5, 3), 3u);
    EXPECT_EQ(Tarvik::characterBoundary(text, 5, 4), 4u);
    char small[3];
    EXPECT_EQ(Tarvik::copyText(small, sizeof(small), text), 1u);
    EXPECT_STREQ(small, "a");
}
