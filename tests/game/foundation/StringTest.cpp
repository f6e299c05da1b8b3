#include "foundation/containers/BitArray.h"
#include "foundation/text/ConstString.h"
#include "foundation/text/Number.h"
#include "foundation/text/ScratchString.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringTest, NullAndEmptyCompareEqual)
{
    String s;
    EXPECT_TRUE(s == "");
    EXPECT_TRUE(s.equals(nullptr));
    EXPECT_EQ(s.length(), 0);
    s.append("x"); // no buffer: nothing to write into
    EXPECT_EQ(s.text(), nullptr);
    s.assign("");
    EXPECT_EQ(s.capacity(), 1);
    EXPECT_TRUE(s == nullptr);
    EXPECT_TRUE(ConstString().equals(""));
    EXPECT_TRUE(ConstString("").equals(nullptr));
    EXPECT_FALSE(ConstString("a").equals(nullptr));
}

TEST(StringTest, AssignGrowsAndNeverShrinks)
{
    String s(256);
    const std::string longText(300, 'a');
    s.assign(longText.c_str());
    EXPECT_EQ(s.capacity(), 301);
    s.assign("short");
    EXPECT_EQ(s.capacity(), 301);
    EXPECT_TRUE(s == "short");
    s.assign(s.text() + 2); // from its own text
    EXPECT_TRUE(s == "ort");
    const char* before = s.text();
    s.reset(301);
    EXPECT_EQ(s.text(), before);
    EXPECT_TRUE(s == "");
}

// A document's texts live in its arena: a string there writes into the
// borrowed buffer while the text fits, moves to a buffer of its own when it
// does not, and never frees the borrowed one (the sanitizer would see it).
TEST(StringTest, ABorrowedBufferIsWrittenInPlaceAndNeverFreed)
{
    char buffer[8] = "abc";
    {
        String s;
        s.assign("heap");
        s.borrow(buffer, sizeof(buffer));
        EXPECT_STREQ(s.text(), "abc");
        s.assign("1234567");
        EXPECT_EQ(s.text(), buffer);
        String other;
        other.assign("x");
        s.swap(other);
        EXPECT_STREQ(s.text(), "x");
        EXPECT_EQ(other.text(), buffer);
        other.assign("longer than eight");
        EXPECT_NE(other.text(), buffer);
        EXPECT_STREQ(buffer, "1234567");
    }
    String reset;
    reset.borrow(buffer, sizeof(buffer));
    reset.reset(32);
    EXPECT_EQ(reset.capacity(), 32);
    EXPECT_STREQ(buffer, "1234567");
}

TEST(StringTest, AppendIntoAFullBufferStopsOnACharacterBoundary)
{
    String s(6);
    s.append("ab");
    s.append("\x83\x41\x83\x42"); // two two-byte characters; room for one
    EXPECT_TRUE(s == "ab\x83\x41");
    s.append('c');
    EXPECT_TRUE(s == "ab\x83\x41" "c");
    s.append('d');
    s.appendInt(12345);
    EXPECT_EQ(s.length(), 5);
    s.assign("a");
    EXPECT_EQ(s.padRight(10), 5);
    EXPECT_TRUE(s == "a    ");
}

TEST(StringTest, AppendPaddedGivesExactlyNBytes)
{
    String s(64);
    s.appendPadded("abc", 5);
    s.appendPadded("abcdef", 3);
    s.appendPadded("a\x83\x41", 2); // the character does not fit whole
    EXPECT_TRUE(s == "abc  abca ");
}

TEST(StringTest, FormatInt)
{
    struct Case {
        int value, width;
        bool zeroFill;
        const char* text;
    } cases[] = {{7, 3, true, "007"},     {1234, 3, true, "234"},  {7, 3, false, "  7"},
                 {-7, 4, true, "00-7"},   {-42, 0, false, "-42"},  {INT32_MIN, 0, false, "-2147483648"},
                 {5, 16, true, "0000000000000005"}};
    String s(256);
    for (const Case& c : cases) {
        s.formatInt(c.value, c.width, c.zeroFill);
        EXPECT_STREQ(s.text(), c.text) << c.value << " " << c.width;
    }
    // In a column a longer number is kept whole.
    const Case columns[] = {{7, 3, true, "007"}, {123456, 5, false, "123456"}, {120, 2, false, "120"},
                            {-42, 2, true, "-42"}, {-4, 3, true, "0-4"}};
    for (const Case& c : columns) {
        s.formatIntInColumn(c.value, c.width, c.zeroFill);
        EXPECT_STREQ(s.text(), c.text) << c.value << " " << c.width;
    }
    s.setInt(-3);
    EXPECT_STREQ(s.text(), "-3");
}

TEST(StringTest, KeepDirectory)
{
    String s(64);
    s.assign("src/data/map/list.txt");
    s.keepDirectory();
    EXPECT_STREQ(s.text(), "src/data/map/");
    s.assign("list.txt");
    s.keepDirectory();
    EXPECT_STREQ(s.text(), "list.txt");
    // The byte after a lead byte belongs to its character, even a '/'.
    s.assign("a/\x83/b");
    s.keepDirectory();
    EXPECT_STREQ(s.text(), "a/");
    // A half-width katakana is one byte of its own: the '/' after it counts.
    s.assign("a/\xB1/b");
    s.keepDirectory();
    EXPECT_STREQ(s.text(), "a/\xB1/");
}

TEST(StringTest, Ellipsize)
{
    String s(256);
    s.assign("123456789");
    s.ellipsize(9);
    EXPECT_STREQ(s.text(), "123456789");
    s.assign("1234567890ab");
    s.ellipsize(9);
    EXPECT_STREQ(s.text(), "123456789...");
    s.assign("\x83\x41\x83\x42\x83\x43");
    s.ellipsize(2);
    EXPECT_STREQ(s.text(), "\x83\x41\x83\x42...");
    // Half-width katakana are one character each.
    s.assign("\xB1\xB2\xDF\xA1");
    s.ellipsize(3);
    EXPECT_STREQ(s.text(), "\xB1\xB2\xDF...");
    // A small buffer: the dots and the terminator always fit.
    String small(8);
    small.assign("abcdefg");
    small.ellipsize(6);
    EXPECT_STREQ(small.text(), "abcd...");
}

TEST(StringTest, Wrap)
{
    String s(64);
    s.assign(std::string(25, 'a').c_str());
    s.wrap(10);
    EXPECT_EQ(std::string(s.text()), std::string(11, 'a') + "\n" + std::string(11, 'a') + "\n" + "aaa");
    s.assign("abc\\ndef\nghi");
    s.wrap(2);
    // '\' 'n' starts the next line at column 0, a real line feed at column 1.
    EXPECT_STREQ(s.text(), "abc\ndef\ngh\ni");
    s.assign("a\x83\x41\x83\x42");
    s.wrap(1);
    EXPECT_STREQ(s.text(), "a\x83\x41\n\x83\x42");
    // A half-width katakana takes one column.
    s.assign("\xB1\xB2\xB3\xB4\xB5");
    s.wrap(2);
    EXPECT_STREQ(s.text(), "\xB1\xB2\xB3\n\xB4\xB5");
}

TEST(StringTest, MeasureFields)
{
    int32_t count = -1, longest = -1;
    measureFields(&count, &longest, "ab\ncde", '\n');
    EXPECT_EQ(count, 2);
    EXPECT_EQ(longest, 3);
    measureFields(&count, &longest, "", '\n');
    EXPECT_EQ(count, 1);
    EXPECT_EQ(longest, 0);
    measureFields(&count, nullptr, "\x83\x41\x83\x42\na", '\n');
    EXPECT_EQ(count, 2);
    // A half-width katakana is one byte: the separator after it counts.
    measureFields(&count, &longest, "\xB1\n\xB2\xB3", '\n');
    EXPECT_EQ(count, 2);
    EXPECT_EQ(longest, 2);
}

TEST(NumberTest, ReadsTermsLeftToRight)
{
    struct Case {
        const char* text;
        int32_t integer;
        float real;
    } cases[] = {
        {"0x1f", 31, 31.f},   {"12x5", 197, 197.f}, {"0b101", 5, 5.f},   {"-3", -3, -3.f},   {"2+3*4", 20, 20.f},
        {"10/4", 2, 2.5f},    {"7%3", 1, 7.f},      {"3>2*5", 5, 5.f},   {"5!5", 0, 0.f},    {"5=5", 1, 1.f},
        {"2<1", 0, 0.f},      {"", 0, 0.f},         {"-7%3", -1, -7.f},  {"0/4+4", 4, 4.f},
        {"2147483647", INT32_MAX, 2147483648.f},    {"0-2147483647-1", INT32_MIN, -2147483648.f},
        {"0x7fffffff", INT32_MAX, 2147483648.f},    {" 12 ", 12, 12.f},  {"3>2147483647", 0, 0.f},
        {"0-2147483647-1/4", -536870912, -536870912.f},
    };
    for (const Case& c : cases) {
        int32_t integer = 123;
        float real = 123.f;
        EXPECT_EQ(readNumber(&integer, &real, c.text), NumberProblem::None) << '"' << c.text << '"';
        EXPECT_EQ(integer, c.integer) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(real, c.real) << '"' << c.text << '"';
    }
    EXPECT_EQ(readNumber(nullptr, nullptr, "1"), NumberProblem::None);
}

// What no reader takes as a number: a spelling that would read as another
// value ("4294967295" as -1, "3000000000" as a negative float, "1.5" as 15)
// is named, and the float result never takes a wrapped term.
TEST(NumberTest, TellsTextsItCannotHold)
{
    struct Case {
        const char* text;
        NumberProblem problem;
        float real;
    } cases[] = {
        {"2147483648", NumberProblem::OutOfRange, 2147483648.f},
        {"3000000000", NumberProblem::OutOfRange, 2147483648.f},
        {"4294967295", NumberProblem::OutOfRange, 2147483648.f},
        {"99999999999999999999", NumberProblem::OutOfRange, 2147483648.f},
        {"10/4294967295", NumberProblem::OutOfRange, 10.f / 2147483648.f},
        {"2147483647+1-1", NumberProblem::OutOfRange, 2147483648.f},
        {"65536*65536", NumberProblem::OutOfRange, 4294967296.f},
        {"0-2147483647-2", NumberProblem::OutOfRange, -2147483649.f},
        {"0xffffffff", NumberProblem::OutOfRange, 2147483648.f},
        {"1e999", NumberProblem::NotANumber, 1999.f},
        {"1.5", NumberProblem::NotANumber, 15.f},
        {"0xFF", NumberProblem::NotANumber, 0.f},
        {"abc", NumberProblem::NotANumber, 0.f},
        {"0b12", NumberProblem::NotANumber, 1.f},
        {"7/0", NumberProblem::NotANumber, 0.f},
        {"7%0", NumberProblem::NotANumber, 7.f},
        {"\x82\x50", NumberProblem::NotANumber, 0.f}, // a two-byte digit
        // A two-byte character is skipped whole: its trail bytes 'b' and 'x'
        // switch no base.
        {"1\x83\x62" "1", NumberProblem::NotANumber, 11.f},
        {"2\x83\x78" "3", NumberProblem::NotANumber, 23.f},
    };
    for (const Case& c : cases) {
        float real = 123.f;
        EXPECT_EQ(readNumber(nullptr, &real, c.text), c.problem) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(real, c.real) << '"' << c.text << '"';
    }
}

// A reader asks for the range of what the number stands for: the int result
// for an int, the float one (with its fractions) for a float.
TEST(NumberTest, ReadsWithinARange)
{
    struct Case {
        const char* text;
        bool asFloat;
        NumberProblem problem;
        float value;
    } cases[] = {
        {"0", false, NumberProblem::None, 0.f},           {"100", false, NumberProblem::None, 100.f},
        {"-1", false, NumberProblem::OutsideRange, 0.f},  {"101", false, NumberProblem::OutsideRange, 0.f},
        {"201/2", false, NumberProblem::None, 100.f},     {"201/2", true, NumberProblem::OutsideRange, 0.f},
        {"199/2", true, NumberProblem::None, 99.5f},      {"1e2", false, NumberProblem::NotANumber, 0.f},
        {"4294967296", false, NumberProblem::OutOfRange, 0.f},
    };
    for (const Case& c : cases) {
        int32_t integer = -7;
        float real = -7.f;
        const NumberProblem problem = c.asFloat ? readNumberWithin(0, 100, nullptr, &real, c.text)
                                                : readNumberWithin(0, 100, &integer, nullptr, c.text);
        EXPECT_EQ(problem, c.problem) << '"' << c.text << '"';
        const float kept = c.asFloat ? real : static_cast<float>(integer);
        EXPECT_FLOAT_EQ(kept, c.problem == NumberProblem::None ? c.value : -7.f) << '"' << c.text << '"';
    }
    EXPECT_EQ(describeNumberProblem(NumberProblem::OutsideRange, "chance", 0, 100), "\"chance\" outside 0 to 100:");
}

// A colour's term may use all 32 bits; any other spelling is an int.
TEST(NumberTest, ReadsAColoursBits)
{
    struct Case {
        const char* text;
        NumberProblem problem;
        uint32_t bits;
    } cases[] = {
        {"xc0ffe080", NumberProblem::None, 0xc0ffe080u}, {"0xffffffff", NumberProblem::None, 0xffffffffu},
        {" 4294967295 ", NumberProblem::None, 0xffffffffu}, {"0-1", NumberProblem::None, 0xffffffffu},
        {"x1ffffffff", NumberProblem::OutOfRange, 0},   {"4294967296", NumberProblem::OutOfRange, 0},
        {"xFF", NumberProblem::NotANumber, 0},          {"x10+xffffffff", NumberProblem::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        uint32_t bits = 7;
        EXPECT_EQ(readBits(&bits, c.text), c.problem) << '"' << c.text << '"';
        EXPECT_EQ(bits, c.problem == NumberProblem::None ? c.bits : 7u) << '"' << c.text << '"';
    }
    uint32_t bits = 7;
    EXPECT_EQ(readBits(&bits, nullptr), NumberProblem::NotANumber);
}

TEST(BitArrayTest, SetAndTest)
{
    BitArray bits;
    bits.setSize(9);
    EXPECT_EQ(bits.size(), 9);
    for (int i = 0; i < 9; ++i) {
        bits.set(i, false);
    }
    bits.set(8, true);
    bits.set(3, true);
    bits.set(3, false);
    EXPECT_TRUE(bits.test(8));
    EXPECT_FALSE(bits.test(3));
    EXPECT_FALSE(bits.test(7));
    bits.setSize(-1);
    EXPECT_EQ(bits.size(), 0);
}

TEST(ScratchStringTest, CreateOnceDestroyClears)
{
    EXPECT_EQ(ScratchString::instance(), nullptr);
    ScratchString::create();
    String* scratch = ScratchString::instance();
    ScratchString::create();
    EXPECT_EQ(ScratchString::instance(), scratch);
    EXPECT_EQ(scratch->capacity(), 0x10000);
    ScratchString::destroy();
    EXPECT_EQ(ScratchString::instance(), nullptr);
}
