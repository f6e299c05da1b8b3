/*
 * Checks that text streamed into a debug screen becomes positioned text requests and one batched
 * draw when endFrame runs, and that the next frame starts with an empty stream. The draws are read
 * back from the fixture's recorder.
 */
#include "RecordingDeviceFixture.h"

#include "Framework/src/DebugScreen.h"

#include "Tarvik/Framework/Framework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


using testing::ElementsAre;

// This program is no game: the framework's two callbacks do nothing.
void Tarvik::Framework::configure(Configuration)
{
}

void Tarvik::Framework::update()
{
}

namespace {

class DebugScreenOnDevice : public RecordingDeviceFixture {
};

TEST_F(DebugScreenOnDevice, DrawsTheFramesTextInTheBuiltinFontThenStartsOver)
{
    Tarvik::DebugScreen screen;
    // Calls recorded while the screen was built are dropped here, so the draw list below belongs
    // to this frame.
    sRecorder->clearCalls();
    screen.stream() << "fps 62\nAB";
    screen.endFrame();
    // The newline splits the text into two requests, the second one 16 lower. "fps 62" counts six
    // glyphs with its space.
    ASSERT_EQ(screen.lastRequests().size(), 2u);
    EXPECT_EQ(screen.lastRequests()[1].y, 16);
    // Eight glyphs of the one font texture, two triangles each.
    EXPECT_THAT(callsStartingWith("DrawPrimitive"), ElementsAre("DrawPrimitive 4 0 16"));

    sRecorder->clearCalls();
    screen.endFrame();
    EXPECT_TRUE(screen.lastRequests().empty());
    EXPECT_TRUE(callsStartingWith("DrawPrimitive").empty()) << "an empty stream draws nothing";
}

TEST_F(DebugScreenOnDevice, TheFrameRateLineStandsAtTheTopLeft)
{
    Tarvik::DebugScreen screen;
    // The rate line ends itself: "next" lands at y 16 although no newline was streamed.
    screen.writeFrameRate(62);
    screen.stream() << "next";
    screen.endFrame();
    ASSERT_EQ(screen.lastRequests().size(), 2u);
    EXPECT_EQ(screen.lastRequests()[0].text, "fps 62");
    EXPECT_EQ(screen.lastRequests()[0].x, 0);
    EXPECT_EQ(screen.lastRequests()[0].y, 0);
    EXPECT_EQ(screen.lastRequests()[0].color, 0xffffffffu);
    EXPECT_EQ(screen.lastRequests()[1].y, 16);
}

} // namespace
