#include "SiteFixture.h"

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
