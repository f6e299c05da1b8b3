/*
 * Checks where the menu pictures land and how large they are by reading the device calls, not
 * pixels. A test asks for something through Gui, MenuCursor or MenuWindow, drawn() runs the
 * picture manager's queues, and placements() turns the recorded calls into places and scales. The
 * register values live in the fixture from one call to the next. The cursor's slide is tested
 * alone, and the last fixture draws over emptied documents, where no indexed draw may come out.
 */
#include "InterfaceFixture.h"

#include "interface/gui/Gui.h"
#include "interface/gui/GuiPictures.h"
#include "interface/gui/MenuCursor.h"
#include "interface/gui/SystemPictures.h"
#include "interface/menu/MenuWindow.h"

#include "picture/color/Color.h"
#include "picture/draw/Transform.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(MenuCursorTest, JumpsFirstThenSlidesHalfway)
{
    MenuCursor cursor;
    cursor.setTarget(30, 40);
    EXPECT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(30, 40)) << "the first move lands at once";
    cursor.setTarget(0, 0);
    // Each step goes to the mean of place and target, the half dropped toward 0: 30, 15, 7, 3 and
    // 40, 20, 10, 5.
    cursor.step();
    cursor.step();
    cursor.step();
    ASSERT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(3, 5));
    // Three more steps settle it at 0, 0: 3, 1, 0, 0 and 5, 2, 1, 0. The next slide starts from
    // there.
    cursor.step();
    cursor.step();
    cursor.step();
    cursor.setTarget(100, -50);
    std::vector<std::pair<int32_t, int32_t>> path;
    for (int32_t i = 0; i < 3; ++i) {
        cursor.step();
        path.emplace_back(cursor.x(), cursor.y());
    }
    // The mean of -25 and -50 is -37.5, which becomes -37 and not -38: negative halves drop toward
    // 0 too.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{50, -25}, {75, -37}, {87, -43}};
    EXPECT_EQ(path, expected);

    cursor.setFirstMove();
    cursor.setTarget(-7, 9);
    EXPECT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(-7, 9)) << "a newly chosen row: a jump";
}

// Where each draw stood: the world matrix (vertex registers c4 to c6, world
// units) in force at every indexed draw the device was asked for. The
// registers are those the device holds, which keep what was sent before.
struct Placement {
    float x, y, z;           // game units
    float scaleX, scaleY;
};

using Registers = float[32][4];

// Replays the recorded calls: a constant upload overwrites registers from start on, four floats
// each, and an indexed draw takes a snapshot of them. Other calls are passed over. registers
// belongs to the caller, so a draw that uploads nothing new still finds what an earlier batch
// left.
std::vector<Placement> placements(const std::vector<std::string>& calls, Registers& registers)
{
    std::vector<Placement> found;
    for (const std::string& call : calls) {
        std::istringstream in(call);
        std::string name;
        in >> name;
        if (name == "SetVertexShaderConstantF") {
            unsigned start = 0;
            unsigned count = 0;
            in >> start >> count;
            for (unsigned r = start; r < start + count && r < 32; ++r) {
                for (float& v : registers[r]) {
                    in >> v;
                }
            }
        } else if (name == "DrawIndexedPrimitive") {
            // The fourth float of c4, c5 and c6 is the translation, and 400 game units make one
            // world unit. The scales come from the diagonal, which holds them plainly only while
            // nothing is rotated.
            found.push_back({registers[4][3] * 400.f, registers[5][3] * 400.f, registers[6][3] * 400.f,
                             registers[4][0], registers[5][1]});
        }
    }
    return found;
}

class GuiDrawing : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        useDataTree();
        SystemPictures::create();
        // Drawn only once loaded.
        SystemPictures& pictures = *SystemPictures::instance();
        pictures.frame().findTexture("frame")->waitReady();
        pictures.gauge().findTexture("gauge")->waitReady();
        pictures.cursor().findTexture("cursor")->waitReady();
        pictures.wall().findTexture("wall")->waitReady();
        // Take away the calls made while loading, so that a test counts its own draws.
        takeCalls();
    }
    void TearDown() override
    {
        SystemPictures::destroy();
        InterfaceTest::TearDown();
    }

    std::vector<Placement> drawn()
    {
        // Frames, gauges, rectangles and the cursor wait in queues until this sends them to the
        // device; before it there are no draws of theirs to read.
        Picture::Manager::instance()->drawLayers();
        return placements(takeCalls(), registers);
    }

    Registers registers = {};
};

TEST_F(GuiDrawing, FramePiecesStandOnTheBoxAndStretchItsEdges)
{
    Gui::drawFrame(-100.f, 50.f, 64.f, 64.f, 0xffffffffu, false);
    const std::vector<Placement> pieces = drawn();
    ASSERT_EQ(pieces.size(), 9u);
    // x starts at the left edge and y falls down the screen: -100 + 32 and -100 + 64 are the
    // centre and the right edge, 50 - 32 and 50 - 64 the middle and the bottom.
    const float columns[3] = {-100.f, -68.f, -36.f};
    const float rows[3] = {50.f, 18.f, -14.f};
    const float scales[3] = {0.5f, 1.f, 0.5f};
    // Pieces come row by row: i % 3 is the column, i / 3 the row.
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(pieces[i].x, columns[i % 3], 1e-3f) << i;
        EXPECT_NEAR(pieces[i].y, rows[i / 3], 1e-3f) << i;
        EXPECT_NEAR(pieces[i].z, 490.f, 1e-3f) << i;
        EXPECT_NEAR(pieces[i].scaleX, scales[i % 3], 1e-6f) << i << ": a 64-unit box shows its centre unscaled";
        EXPECT_NEAR(pieces[i].scaleY, scales[i / 3], 1e-6f) << i;
    }

    Gui::drawFrame(0.f, 0.f, 0.f, 128.f, 0xffffffffu, false);
    const std::vector<Placement> narrow = drawn();
    ASSERT_EQ(narrow.size(), 9u) << "a box of width 0 still has its corners";
    EXPECT_NEAR(narrow[0].scaleX, 0.5f, 1e-6f);
    // Piece 3 is the left edge, stretched to 128 / 64 = 2; the corners keep their 0.5 whatever the
    // box measures.
    EXPECT_NEAR(narrow[3].scaleY, 2.f, 1e-6f);
    EXPECT_NEAR(narrow[4].scaleX, 0.f, 1e-6f);
}

TEST_F(GuiDrawing, GaugesDrawTheirBackgroundAndFill)
{
    struct Case {
        float ratio;
        uint32_t back;
        std::vector<float> widths; // of each draw, as scales of the 64-unit bar
    };
    // Ratio 0 draws the background alone, and ratio 1 over a colour of 0 draws one bar too. A
    // quarter draws both: 128 / 64 = 2 for the back, then 0.25 * 2 = 0.5 for the fill.
    const Case cases[] = {
        {0.f, 0xff000000u, {2.f}},
        {1.f, 0u, {2.f}},
        {0.25f, 0xff000000u, {2.f, 0.5f}},
    };
    for (const Case& c : cases) {
        Gui::drawGauge(c.ratio, 0xff00ff00u, c.back, 10.f, 20.f, 128.f, 16.f, 0.f);
        const std::vector<Placement> bars = drawn();
        ASSERT_EQ(bars.size(), c.widths.size()) << c.ratio;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].scaleX, c.widths[i], 1e-6f) << c.ratio;
            EXPECT_NEAR(bars[i].scaleY, 0.25f, 1e-6f) << c.ratio;
            EXPECT_NEAR(bars[i].x, 10.f, 1e-3f) << c.ratio;
        }
    }
}

TEST_F(GuiDrawing, RectanglesAndTheCursorBelongToTheScreen)
{
    Gui::drawRect(-400.f, 300.f, 64.f, 8.f, 0x88888888u);
    MenuCursor cursor;
    // A new cursor's first target is a jump, so it stands at 12, -34 without a step().
    cursor.setTarget(12, -34);
    cursor.draw();
    // Without the front-end flag they would wait in the translucent queue
    // and be drawn through the camera.
    Picture::DrawQueueSet& queues = Picture::Manager::instance()->queues();
    EXPECT_EQ(queues.queue(Picture::DrawQueueSet::FRONT_END).count(), 2);
    const std::vector<Placement> drawnNow = drawn();
    ASSERT_EQ(drawnNow.size(), 2u);
    // The rectangle's scale is counted in 32 units, not the frame's 64: 64 / 32 = 2 and 8 / 32 =
    // 0.25.
    EXPECT_NEAR(drawnNow[0].scaleX, 2.f, 1e-6f);
    EXPECT_NEAR(drawnNow[0].scaleY, 0.25f, 1e-6f);
    EXPECT_NEAR(drawnNow[1].x, 12.f, 1e-3f);
    EXPECT_NEAR(drawnNow[1].y, -34.f, 1e-3f);
    EXPECT_NEAR(drawnNow[1].z, 510.f, 1e-3f);
}

TEST_F(GuiDrawing, TheWallIsDrawnAtOnce)
{
    Gui::drawWall();
    // drawn() would run the queues as well and so hide whether the wall had waited in one.
    const std::vector<Placement> now = placements(takeCalls(), registers);
    ASSERT_EQ(now.size(), 1u) << "no queue: the wall lies under the whole frame";
    EXPECT_NEAR(now[0].x, 0.f, 1e-3f);
    EXPECT_NEAR(now[0].y, 0.f, 1e-3f);
}

// A picture row stands at its place in the window, on the 2-D screen, and
// keeps its state's own scale.
TEST_F(GuiDrawing, PictureRowsStandAtTheirRow)
{
    // The fixture does not create these, so the test makes and destroys them itself.
    GuiPictures::create();
    Picture::Model* icon = GuiPictures::instance()->icon().findModel("薬");
    ASSERT_NE(icon, nullptr);
    GuiPictures::instance()->icon().findTexture("icons")->waitReady();
    Picture::DrawState state;
    Picture::Transform twice;
    twice.scale = Tarvik::Math::Vector3(2.f, 2.f, 1.f);
    state.setTransform(twice);
    MenuWindow window;
    window.setTopLeft(-100, 80);
    window.addLine("name", 0xffffffffu, 1);
    window.addWidget(new Widget::Picture(icon, state), 40, -24, false);
    window.draw(false, -1);
    Picture::DrawQueueSet& queues = Picture::Manager::instance()->queues();
    EXPECT_EQ(queues.queue(Picture::DrawQueueSet::FRONT_END).count(), 9 + 1) << "the frame's pieces, then the row";
    const std::vector<Placement> drawnNow = drawn();
    ASSERT_EQ(drawnNow.size(), 10u);
    // The window's corner plus the row's offset: -100 + 40 = -60 and 80 - 24 = 56.
    EXPECT_NEAR(drawnNow.back().x, -60.f, 1e-3f);
    EXPECT_NEAR(drawnNow.back().y, 56.f, 1e-3f);
    EXPECT_NEAR(drawnNow.back().scaleX, 2.f, 1e-6f);
    GuiPictures::destroy();
}

// A modder who empties the system pictures' documents gets a screen without
// them, not a crash: every index past an empty set is null and skipped.
class GuiWithEmptiedDocuments : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so it needs a string it can change.
        std::string pattern = testing::TempDir() + "emptied-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mTree = pattern;
        std::filesystem::create_directories(mTree / "src/system");
        for (const char* name : {"wall", "cursor", "frame", "rect", "gauge", "number", "systemsound"}) {
            std::ofstream(mTree / "src/system" / (std::string(name) + ".txt")) << "";
        }
        useTree(mTree.string());
        SystemPictures::create();
        takeCalls();
    }
    void TearDown() override
    {
        // Instances go while the pictures they may point to still exist.
        pool.releaseAll();
        SystemPictures::destroy();
        InterfaceTest::TearDown();
        // Given an error code, remove_all reports a failed removal there instead of throwing, so a
        // leftover folder fails no test.
        std::error_code ignored;
        std::filesystem::remove_all(mTree, ignored);
    }

    std::filesystem::path mTree;
    Picture::InstancePool pool{1024};
};

TEST_F(GuiWithEmptiedDocuments, NothingIsDrawnOrSpawned)
{
    const Picture::Container& wall = SystemPictures::instance()->wall();
    EXPECT_EQ(wall.model(0), nullptr);
    EXPECT_EQ(wall.batch(0), nullptr);
    EXPECT_FALSE(wall.animation(0).isSet());
    // An index below 0 is answered like one past the end.
    EXPECT_EQ(wall.model(-1), nullptr);

    Gui::drawWall();
    Gui::drawFrame(0.f, 0.f, 64.f, 64.f, 0xffffffffu, true);
    Gui::drawRect(0.f, 0.f, 64.f, 64.f, 0xffffffffu);
    Gui::drawGauge(0.5f, 0xff00ff00u, 0xff000000u, 0.f, 0.f, 64.f, 8.f, 0.f);
    MenuCursor cursor;
    cursor.setTarget(0, 0);
    cursor.draw();
    Picture::Manager::instance()->drawLayers();
    for (const std::string& call : takeCalls()) {
        // Other device calls may appear; the check fails on one that begins with the draw's name.
        EXPECT_NE(call.rfind("DrawIndexedPrimitive", 0), 0u) << call;
    }

    // Neither "miss" nor a digit: nothing takes a slot it would never give back.
    const NumberPictures& numbers = SystemPictures::instance()->numbers();
    numbers.spawn(pool, -1, Tarvik::Math::Vector3(), Color(), false, 1.f);
    numbers.spawn(pool, 42, Tarvik::Math::Vector3(), Color(), false, 1.f);
    for (int32_t i = 0; i < pool.count(); ++i) {
        EXPECT_FALSE(pool.instance(i).isAlive()) << i;
    }
}

} // namespace
