/*
 * Checks the text that OStringStream collects and the lines that the global gDebugStream sends to
 * standard error. The string stream is read back through contents(); the debug stream is read
 * through CapturedDebugOutput, which points standard error at a temporary file, creates the
 * stream, and gives the file's text once the writing is done. One test has two threads share the
 * debug stream and then looks for pieces that were split.
 */
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/OStringStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using Tarvik::Array;
using Tarvik::OStringStream;

namespace {

// get() fills the array with the text and a terminator, hence size() + 1; the returned string is
// built up to the first null.
std::string contents(const OStringStream& s)
{
    Array<char> text;
    s.get(&text);
    EXPECT_EQ(text.size(), s.size() + 1);
    EXPECT_EQ(text[text.size() - 1], '\0');
    return std::string(text.data());
}

// Sends standard error (the debugger output) to a file for the test's span.
class CapturedDebugOutput {
public:
    CapturedDebugOutput()
    {
        // Flushed before the switch, so text still buffered for the real standard error does not
        // land in the file.
        std::fflush(stderr);
        // The process id keeps test processes that run side by side out of each other's file.
        mPath = testing::TempDir() + "debug-output-" + std::to_string(getpid()) + ".txt";
        mFile = std::fopen(mPath.c_str(), "w+");
        mSaved = dup(STDERR_FILENO);
        dup2(fileno(mFile), STDERR_FILENO);
        gDebugStream.create();
    }
    ~CapturedDebugOutput()
    {
        gDebugStream.destroy();
        restore();
        std::fclose(mFile);
        std::remove(mPath.c_str());
    }
    // Ends the capture before reading, so call it after the last write; later output goes to the
    // real standard error.
    std::string text()
    {
        restore();
        std::ifstream in(mPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    void restore()
    {
        if (mSaved >= 0) {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
            // Marks the descriptor as given back: both text() and the destructor call restore(),
            // and a second close could hit a number reused by then.
            mSaved = -1;
        }
    }
    std::string mPath;
    std::FILE* mFile;
    int mSaved;
};

} // namespace

TEST(OStringStream, EscapesControlBytesAndKeepsShiftJisText)
{
    // Tab and newline pass, other control bytes become % and two hex digits. 0xFF passes here,
    // while the debug stream's test below expects it as %FF.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain text ~", "plain text ~"},
        {"tab\tand\nline", "tab\tand\nline"},
        {"cr\r", "cr%0D"},
        {"\x83\x5c", "\x83\x5c"}, // the Shift-JIS character "so", whole
        {"\x7f\xff\x01", "%7F\xff%01"},
    };
    for (const Case& c : cases) {
        OStringStream s(16);
        s << c.in;
        EXPECT_EQ(contents(s), c.out);
    }
    OStringStream s(16);
    // The string holds three bytes, but writing stops at its null, so the c is lost.
    s << 'a' << std::string("b\0c", 3) << '\x80';
    EXPECT_EQ(contents(s), "ab\x80");
}

TEST(OStringStream, GrowsInChunksWithoutLosingText)
{
    // One character more than the size given here, so the last one needs room beyond it.
    OStringStream s(1024);
    std::string expected;
    for (int i = 0; i < 1025; ++i) {
        char c = static_cast<char>('a' + i % 26);
        s << c;
        expected.push_back(c);
    }
    EXPECT_EQ(s.size(), 1025);
    EXPECT_EQ(contents(s), expected);
    s.clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(contents(s), "");
}

TEST(DebugStream, EndlSendsTheLineAndEmptiesTheBuffer)
{
    CapturedDebugOutput captured;
    gDebugStream << "FileIO" << Tarvik::endl;
    gDebugStream << "FileIO : can't open file! ( " << "\x83\x5c.txt" << " )" << Tarvik::endl;
    // A Japanese name reads as itself; bytes that are no Shift-JIS character
    // (an unassigned byte, a lead byte cut off at the end) still show.
    gDebugStream << "\x93\xb9\x95W \xff \x83" << Tarvik::endl;
    // (The expected text is UTF-8 spelled out: literals here are CP932.)
    EXPECT_EQ(captured.text(), "FileIO\nFileIO : can't open file! ( \xe3\x82\xbd.txt )\n"
                               "\xe9\x81\x93\xe6\xa8\x99 %FF %83\n");
}

TEST(DebugStream, ConcurrentWritersNeverTearAPiece)
{
    CapturedDebugOutput captured;
    const std::string a(3000, 'a'); // longer than a chunk
    const std::string b(3000, 'b');
    auto writer = [](const std::string& piece) {
        for (int i = 0; i < 200; ++i) {
            // The piece and its end of line are two separate writes, so the other thread may come
            // in between; this can leave two pieces on one line and an empty line after.
            gDebugStream << piece << Tarvik::endl;
        }
    };
    std::thread t1(writer, std::cref(a));
    std::thread t2(writer, std::cref(b));
    t1.join();
    t2.join();

    std::string text = captured.text();
    int as = 0, bs = 0;
    // Pieces may share a line, but each stands whole.
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            ++i;
            continue;
        }
        char c = text[i];
        ASSERT_TRUE(c == 'a' || c == 'b');
        // Compares a full 3000 bytes at the position where a piece starts, so one foreign byte
        // inside it fails.
        ASSERT_EQ(text.compare(i, 3000, c == 'a' ? a : b), 0) << "torn piece at " << i;
        (c == 'a' ? as : bs)++;
        i += 3000;
    }
    // Whole pieces are not enough: the counts also show that none was lost.
    EXPECT_EQ(as, 200);
    EXPECT_EQ(bs, 200);
}
