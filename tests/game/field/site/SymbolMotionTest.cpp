#include "SiteFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Tarvik::Math::Vector3;

namespace {

struct Command {
    const char* name;
    int32_t time;
    int32_t dx;
    int32_t dy;
};

std::string queue(const FieldSymbol& symbol)
{
    std::string text;
    for (List<MotionCommand>::Iterator i(symbol.commands()); !i.atEnd(); i.next()) {
        text += (text.empty() ? "" : " ") + std::string(i.current()->name.text());
    }
    return text;
}

} // namespace

TEST_F(SiteTest, TheQueueRunsOneCommandPerFreeFrameWrapsAndDropsWhatADeleteFollows)
{
    struct Case {
        const char* what;
        std::vector<Command> commands;
        int32_t frames;
        const char* cell;
        const char* queue;
        int32_t wait; // after the frames
    } cases[] = {
        // Both steps of 4 frames, the delete in the frame of the second.
        {"move, move, delete", {{"move", 4, 1, 0}, {"move", 4, 0, 1}, {"delete", 0, 0, 0}}, 5, "3,3", "", 0},
        {"move, move, delete: nothing more",
         {{"move", 4, 1, 0}, {"move", 4, 0, 1}, {"delete", 0, 0, 0}},
         12,
         "3,3",
         "",
         0},
        // Without a delete the queue comes round again.
        {"move, move wrapping", {{"move", 4, 1, 0}, {"move", 4, -1, 0}}, 9, "3,2", "move move", 0},
        {"move, move back home", {{"move", 4, 1, 0}, {"move", 4, -1, 0}}, 5, "2,2", "move move", 0},
        // The wait counts and the queue empties in the same frame.
        {"wait + delete", {{"wait", 3, 0, 0}, {"delete", 0, 0, 0}}, 1, "2,2", "", 2},
        // A name that is no command only uses up its frame.
        {"unknown, move", {{"dance", 9, 0, 0}, {"move", 4, 0, 1}}, 1, "2,2", "dance move", 0},
        {"unknown, move: the move next", {{"dance", 9, 0, 0}, {"move", 4, 0, 1}}, 2, "2,3", "dance move", 0},
    };
    loadOpenField(6, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldSymbol& walker = place("walker", "村人", 2, 2);
        for (const Command& command : c.commands) {
            walker.addCommand(command.name, command.time, command.dx, command.dy, 0, 0);
        }
        frames(c.frames);
        EXPECT_EQ(cell(walker), c.cell);
        if (c.wait > 0) {
            // While waiting it walks on the spot.
            Vector3 at;
            walker.instance()->position.value(at);
            const Vector3 centre = mSite->terrain().cell(walker.x(), walker.y())->centre();
            EXPECT_FLOAT_EQ(at.x, centre.x);
            EXPECT_FLOAT_EQ(at.y, centre.y);
            EXPECT_EQ(walker.instance()->model(), walker.type()->picture.findModel("walk"));
        }
        EXPECT_EQ(queue(walker), c.queue);
        EXPECT_EQ(walker.motion().wait, c.wait);
        mSite->destroySymbol("walker");
    }
}

TEST_F(SiteTest, AStepArrivesOnExactlyOneFrameAndReadsItsCellOnlyWhenStill)
{
    loadOpenField(4, 4);
    FieldSymbol& walker = place("walker", "村人", 1, 1);
    walker.addMove(4, 1, 0);
    walker.addDelete();
    // Cell (2, 1) lies on the third row from the top of a 4-row map.
    const int32_t target = (4 - 1 - 1) * 4 + 2;
    std::string arrivals;
    std::string standing;
    for (int32_t frame = 1; frame <= 6; ++frame) {
        frames(1);
        arrivals += mSite->isStepping("walker", target) ? "A" : ".";
        standing += mSite->isStandingOn("walker", target) ? "S" : (mSite->isStandingOn("walker", -1) ? "-" : "?");
    }
    EXPECT_EQ(arrivals, "...A..");
    EXPECT_EQ(standing, "---SSS");
    // Off a numbered cell, "step" with -1 holds on every frame of no arrival.
    EXPECT_TRUE(mSite->isStepping("walker", -1));
    EXPECT_FALSE(mSite->isStepping("nobody", -1));
    EXPECT_FALSE(mSite->isStandingOn("nobody", -1));
}

TEST_F(SiteTest, AStepOf16FramesCrossesACellThreeUnitsAFrameAndAJumpPeaksAtHalfWay)
{
    loadOpenField(4, 4);
    FieldSymbol& walker = place("walker", "村人", 0, 0);
    walker.addMove(16, 1, 0);
    walker.addDelete();
    const float startX = mSite->terrain().cell(0, 0)->centre().x;
    for (int32_t frame = 1; frame <= 16; ++frame) {
        frames(1);
        EXPECT_FLOAT_EQ(walker.instance()->position.x.value(), startX + 3.0f * float(frame - 1)) << frame;
        EXPECT_EQ(walker.instance()->model(), walker.type()->picture.findModel("walk")) << frame;
    }
    frames(1);
    EXPECT_FLOAT_EQ(walker.instance()->position.x.value(), startX + 48.0f);
    EXPECT_EQ(walker.instance()->model(), walker.type()->picture.findModel("stand"));

    // A hop of 8 frames: 3 x 8 units above the straight line at count 4.
    walker.addCommand("hop", 8, 1, 0, 0, 0);
    walker.addDelete();
    frames(5);
    EXPECT_FLOAT_EQ(walker.instance()->position.z.value(), mSite->terrain().cell(1, 0)->centre().z + 24.0f);
    EXPECT_FLOAT_EQ(walker.instance()->position.x.value(), startX + 48.0f + 24.0f);
}

TEST_F(SiteTest, EachStepCommandFindsItsTargetCell)
{
    // A 6 x 6 field numbered row by row from the top; the cell (4, 4)
    // stands three steps up, which only a jump reaches from the ground.
    std::string numbers;
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t x = 0; x < 6; ++x) {
            numbers += std::to_string(row * 6 + x) + (x < 5 ? " " : "\n");
        }
    }
    loadTerrain(mapSource(6, 6,
                          {{1, ". . . . . .\n. . . . 0 .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n"},
                           {2, "0 0 0 0 0 0\n0 0 0 0 1 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"},
                           {4, numbers}}));
    mSite->placePlayer(0, 2);
    struct Case {
        const char* command;
        int32_t p0;
        float yaw;
        const char* from;
        const char* to;
    } cases[] = {
        {"go", 9, 0.0f, "2,2", "3,4"},      // cell 9: row 1 from the top, x 3
        {"go", 99, 0.0f, "2,2", "2,2"},     // no cell carries 99
        {"jump", 10, 0.0f, "3,4", "4,4"},   // three steps up, jumping
        {"go", 10, 0.0f, "3,4", "3,4"},     // the same walking
        {"advance", 0, 0.0f, "2,2", "3,2"}, // facing +x
        {"advance", 0, 90.0f, "2,2", "2,3"},  {"advance", 0, 180.0f, "2,2", "1,2"},
        {"advance", 0, 300.0f, "2,2", "2,1"}, {"chase", 0, 0.0f, "3,2", "2,2"}, // the player lies straight along -x
        {"chase", 0, 0.0f, "0,5", "0,4"},                                       // and straight along -y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.p0 << " from " << c.from);
        int32_t x = 0;
        int32_t y = 0;
        std::sscanf(c.from, "%d,%d", &x, &y);
        FieldSymbol& walker = place("walker", "村人", x, y, c.yaw);
        walker.addCommand(c.command, 4, c.p0, 0, 0, 0);
        walker.addDelete();
        frames(5);
        EXPECT_EQ(cell(walker), c.to);
        mSite->destroySymbol("walker");
    }
    // A random step goes one cell along an axis.
    for (int32_t i = 0; i < 8; ++i) {
        FieldSymbol& walker = place("walker", "村人", 2, 2);
        walker.addCommand("random", 4, 0, 0, 0, 0);
        walker.addDelete();
        frames(5);
        EXPECT_EQ(std::abs(walker.x() - 2) + std::abs(walker.y() - 2), 1) << cell(walker);
        mSite->destroySymbol("walker");
    }
}

// -1 is what every unnumbered cell reads: no symbol, step or player goes to
// "the cell carrying -1", which would be any cell without a number.
TEST_F(SiteTest, NumberMinus1NamesNoCellAndAFullPoolMakesNoSymbol)
{
    loadTerrain(mapSource(3, 1, {{4, "0 . 1\n"}}));
    EXPECT_EQ(mSite->createSymbolAt("lost", "村人", -1, 0.0f), nullptr);
    EXPECT_DEATH(mSite->placePlayerAt(-1), "carries the party's position -1");
    for (const char* command : {"go", "jump"}) {
        FieldSymbol& walker = place("walker", "村人", 0, 0);
        walker.addCommand(command, 4, -1, 0, 0, 0);
        walker.addDelete();
        frames(5);
        EXPECT_EQ(cell(walker), "0,0") << command;
        mSite->destroySymbol("walker");
    }

    // A negative wait is queued as none, so the motion never holds one that
    // a save of it could not give back.
    FieldSymbol& sleeper = place("sleeper", "村人", 2, 0);
    sleeper.addCommand("wait", -30, 0, 0, 0, 0);
    EXPECT_EQ(sleeper.commands().get(0)->time, 0);
    frames(1);
    EXPECT_EQ(sleeper.motion().wait, 0);

    // With every instance taken, a new symbol would share the last one.
    Picture::InstancePool& pool = mSite->pool();
    while (!pool.isFull()) {
        pool.create(nullptr, 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(mSite->createSymbol("crowd", "村人", 1, 0, 0.0f), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no free instance for the symbol crowd"), std::string::npos) << log;
    EXPECT_EQ(mSite->findSymbol("crowd"), nullptr);
}
