/*
 * Runs PrimitiveRenderer and StringRenderer against a device that logs its calls, and checks which
 * draws reach it and with which vertices. The fixture builds two bitmap fonts on top of the
 * manager and then clears the log, so a test sees just the calls it caused. A test queues shapes
 * or texts, calls draw(), and then compares the logged DrawPrimitive lines or reads the vertices
 * the renderer left behind. The three numbers in those lines are the primitive kind, the first
 * vertex and the primitive count.
 */
#include "RecordingDeviceFixture.h"
#include "SceneTestSupport.h"

#include "Scene/src/PrimitiveRendererImpl.h"
#include "Scene/src/StringRendererImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Scene/PrimitiveRenderer.h"
#include "Tarvik/Scene/StringRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;
using Tarvik::Scene::Font;
using Tarvik::Scene::PrimitiveRenderer;
using Tarvik::Scene::StringRenderer;
using testing::ElementsAre;

namespace {

class RendererOnDevice : public RecordingDeviceFixture {
protected:
    // Two bitmap fonts on textures of their own: 'A' and 'B' 8 x 8, 'W' 16 x 8.
    void SetUp() override
    {
        RecordingDeviceFixture::SetUp();
        image = SceneTest::greyTga(32, 8, {{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 16, 8}});
        first = SceneTest::bitmapFont(image, {{'A', 0, 0, 0, 8, 8, 0}, {'B', 8, 0, 0, 8, 8, 0}});
        second = SceneTest::bitmapFont(image, {{'A', 0, 0, 0, 8, 8, 0}, {'W', 16, 0, 0, 16, 8, 0}});
        sRecorder->clearCalls();
    }
    void TearDown() override
    {
        // The fonts were made after the base fixture's set-up, so they go before its teardown.
        first.release();
        second.release();
        RecordingDeviceFixture::TearDown();
    }

    // The vertices the renderer wrote for its last draw.
    static const Tarvik::Graphics::Vertex* lastVertices(const PrimitiveRenderer& renderer)
    {
        return renderer.impl()->mVertices;
    }
    // Text ends up in the primitive renderer that the string renderer holds, so both overloads
    // give the same layout of six vertices a shape.
    static const Tarvik::Graphics::Vertex* lastVertices(const StringRenderer& renderer)
    {
        return lastVertices(renderer.impl()->mPrimitiveRenderer);
    }

    std::vector<unsigned char> image;
    Font first;
    Font second;
};

// Kind 4 is a triangle list and kind 2 a line list. Two rectangles make 4 triangles, vertices 0 to
// 11; the line takes 12 and 13; the last rectangle starts at 14. It may not join the first two, as
// that would draw it before the line.
TEST_F(RendererOnDevice, PrimitivesDrawInThreeBatchesAroundALine)
{
    PrimitiveRenderer renderer = PrimitiveRenderer::create(64, 8);
    renderer.addRectangle(Vector2(0, 0), Vector2(10, 10), 0xff0000ffu, 0.f);
    renderer.addRectangle(Vector2(20, 0), Vector2(30, 10), 0xff0000ffu, 0.f);
    renderer.addLine(Vector3(-1, -1, 0), Vector3(1, 1, 0), 0xffffffffu, 0xffffffffu);
    renderer.addRectangle(Vector2(40, 0), Vector2(50, 10), 0xff0000ffu, 0.f);
    renderer.draw();
    EXPECT_THAT(callsStartingWith("DrawPrimitive"),
                ElementsAre("DrawPrimitive 4 0 4", "DrawPrimitive 2 12 1", "DrawPrimitive 4 14 2"));
    // The buffer is let go of after the draw.
    EXPECT_EQ(callsStartingWith("SetStreamSource").back().rfind("SetStreamSource 0 null", 0), 0u);

    sRecorder->clearCalls();
    renderer.draw();
    EXPECT_TRUE(callsStartingWith("DrawPrimitive").empty()) << "an empty queue draws nothing";
    // The start vertex 0 below shows that a draw leaves the queue empty: leftovers would shift the
    // start or raise the count above 2.
    renderer.addRectangle(Vector2(0, 0), Vector2(10, 10), 0xff0000ffu, 0.f);
    renderer.draw();
    EXPECT_THAT(callsStartingWith("DrawPrimitive"), ElementsAre("DrawPrimitive 4 0 2"));
}

// The first draw puts the renderer to use before the reset; the second rectangle is queued but not
// yet drawn when the reset comes.
TEST_F(RendererOnDevice, QueuedPrimitivesSurviveADeviceReset)
{
    PrimitiveRenderer renderer = PrimitiveRenderer::create(64, 8);
    renderer.addRectangle(Vector2(0, 0), Vector2(10, 10), 0xff0000ffu, 0.f);
    renderer.draw();
    renderer.addRectangle(Vector2(0, 0), Vector2(10, 10), 0xff0000ffu, 0.f);
    resetDevice();
    sRecorder->clearCalls();
    renderer.draw();
    EXPECT_THAT(callsStartingWith("DrawPrimitive"), ElementsAre("DrawPrimitive 4 0 2"));
    // Vertex 5 is the bottom right corner of the rectangle, hence x = 10.
    EXPECT_EQ(lastVertices(renderer)[5].x, 10.f);
}

TEST_F(RendererOnDevice, TextIsDrawnDeepestFirstGroupedByTexture)
{
    StringRenderer renderer = StringRenderer::create(64, 8);
    renderer.setFont(first);
    renderer.add(0, 50, "AB", 0xff0000ffu, false, 1.f);
    renderer.setFont(second);
    renderer.add(100, 0, "W", 0xff0000ffu, false, 5.f);
    renderer.setFont(first);
    renderer.add(200, 0, "A", 0xff0000ffu, false, 5.f);
    // An empty text at the greatest depth would come first if it gave a glyph.
    renderer.add(0, 100, "", 0xff0000ffu, false, 9.f);
    renderer.draw();

    // Four glyphs, two triangles each; the depth-5 glyphs come first.
    const Tarvik::Graphics::Vertex* vertices = lastVertices(renderer);
    // Each glyph starts at a multiple of six with its top left corner, so y there is the top of
    // its text: 0 for the two at depth 5, 50 for 'A' and 'B' at depth 1.
    std::vector<float> tops;
    for (int glyph = 0; glyph < 4; ++glyph) {
        tops.push_back(vertices[glyph * 6].y);
    }
    EXPECT_THAT(tops, ElementsAre(0.f, 0.f, 50.f, 50.f));
    // 'W' is 16 wide, from its texture corners.
    for (int glyph = 0; glyph < 2; ++glyph) {
        // The order of the two depth-5 glyphs is left open, so x tells them apart: 'W' stands at
        // 100, the 'A' at 200.
        const Tarvik::Graphics::Vertex* v = vertices + glyph * 6;
        EXPECT_EQ(v[5].x - v[0].x, v[0].x == 100.f ? 16.f : 8.f);
        EXPECT_EQ(v[0].color, 0xffffffffu) << "white along the top";
        EXPECT_EQ(v[5].color, 0xff0000ffu) << "the colour along the bottom";
    }
    std::vector<std::string> draws = callsStartingWith("DrawPrimitive");
    // The last number of each line is its triangle count. The sum holds however the glyphs fall
    // into batches: 4 glyphs of 2 triangles are 8.
    int triangles = 0;
    for (const std::string& draw : draws) {
        triangles += std::stoi(draw.substr(draw.rfind(' ') + 1));
    }
    EXPECT_EQ(triangles, 8);
    // With 'W' first there are two texture runs, W and then A, A, B. With the 'A' first there are
    // three: A, W, then A, B.
    EXPECT_LE(draws.size(), 3u) << "one batch per texture run";

    sRecorder->clearCalls();
    renderer.add(0, 0, "", 0xffffffffu, false, 0.f);
    renderer.draw();
    EXPECT_TRUE(callsStartingWith("DrawPrimitive").empty()) << "no glyph, no draw";
}

// The font has no 'Z'. 'A' starts at 10 and is 8 wide, so the box starts at 18; with a line height
// of 8 it ends at 26 across and at 20 + 8 = 28 down.
TEST_F(RendererOnDevice, AMissingGlyphIsAPlainBoxOfTheLineHeight)
{
    StringRenderer renderer = StringRenderer::create(16, 4);
    renderer.setFont(first);
    renderer.add(10, 20, "AZ", 0xff000000u, false, 0.f);
    renderer.draw();
    // Glyphs of one depth are ordered by texture: find the box by its place.
    const Tarvik::Graphics::Vertex* box = lastVertices(renderer);
    // Two glyphs were drawn, so if the first isn't the box, the box is the next six vertices.
    if (box[0].x != 18.f) {
        box += 6;
    }
    EXPECT_EQ(box[0].x, 18.f);
    EXPECT_EQ(box[5].x, 26.f);
    EXPECT_EQ(box[5].y, 28.f);
    EXPECT_EQ(box[0].color, 0xff000000u) << "black is drawn flat";
    EXPECT_THAT(callsStartingWith("SetTexture 0"), testing::Contains("SetTexture 0 null"));
}

// There is room for 3 glyphs and 2 requests. The first frame keeps "A" and "AB", 3 glyphs or 6
// triangles; the second keeps three of the four in "ABAB", again 6.
TEST_F(RendererOnDevice, RequestsBeyondTheCapacityAreDroppedAndLoggedOnce)
{
    StringRenderer renderer = StringRenderer::create(3, 2);
    renderer.setFont(first);
    testing::internal::CaptureStderr();
    renderer.add(0, 0, "A", 0xffffffffu, false, 0.f);
    renderer.add(0, 10, "AB", 0xffffffffu, false, 0.f);
    renderer.add(0, 20, "B", 0xffffffffu, false, 0.f); // a third request: dropped
    renderer.add(0, 30, "B", 0xffffffffu, false, 0.f);
    renderer.draw();
    renderer.add(0, 0, "ABAB", 0xffffffffu, false, 0.f); // four glyphs, room for three
    renderer.draw();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("StringRenderer : request stack full"), std::string::npos) << log;
    // The search resumes one character past the first mention of the name. The log spans both
    // frames, so the glyph overflow in the second must not add another mention.
    EXPECT_EQ(log.find("StringRenderer", log.find("StringRenderer") + 1), std::string::npos) << "once: " << log;
    EXPECT_THAT(callsStartingWith("DrawPrimitive"), ElementsAre("DrawPrimitive 4 0 6", "DrawPrimitive 4 0 6"));
}

TEST_F(RendererOnDevice, AddingWithoutAFontStops)
{
    StringRenderer renderer = StringRenderer::create(8, 2);
    // The stop ends the process, so EXPECT_EXIT runs the call in a child process and checks its
    // exit code and its standard error.
    EXPECT_EXIT(renderer.add(0, 0, "A", 0xffffffffu, false, 0.f), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr(" : mCurrentFont && \"Font hasn't been set.\""));
}

} // namespace
