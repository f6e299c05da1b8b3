/*
 * Checks how a time is turned into what shows: the frame of a circuit, the model of a next chain
 * that plays, and how often a chain has finished. Each test builds its circuits or models by hand
 * and runs tables of times against them, with no manager or graphics device. Times many laps long
 * and chains that lead back to themselves are covered as well, since the lookup has to settle
 * there too.
 */
#include "picture/model/Model.h"

#include <gtest/gtest.h>

namespace {

using Picture::Circuit;
using Picture::Frame;
using Picture::Model;

void setFrames(Circuit& circuit, std::initializer_list<int32_t> delays)
{
    circuit.frames.setSize(static_cast<int32_t>(delays.size()));
    int32_t i = 0;
    for (int32_t delay : delays) {
        circuit.frames.element(i++)->delay = delay;
    }
}

// The index of the frame at the time, and the time within it.
int32_t frameIndexAt(const Circuit& circuit, float time, float& within)
{
    // The index comes from pointer distance, which relies on the frames lying side by side in one
    // array. A null frame becomes -1, so a failed lookup shows up as a wrong index.
    const Frame* frame = circuit.frameAt(time, within);
    return frame ? static_cast<int32_t>(frame - circuit.frames.element(0)) : -1;
}

} // namespace

TEST(PlaybackTest, FramesFollowTheirDelays)
{
    Circuit held;
    setFrames(held, {10, 20, 0});
    Circuit looping;
    setFrames(looping, {10, 10});
    // A negative delay holds like 0 instead of walking backwards for ever.
    Circuit negative;
    setFrames(negative, {10, -5, 10});
    // The last delay decides the end: 0 holds that frame, so 5000 gives 5000 - 30 = 4970 within
    // frame 2, while a positive one wraps, so 25 in a lap of 20 is 5 into frame 0. A time before
    // the start stays on frame 0 and keeps its negative value.
    const struct {
        const Circuit* circuit;
        float time;
        int32_t frame;
        float within;
    } cases[] = {
        {&held, 0, 0, 0},       {&held, 9, 0, 9},          {&held, 10, 1, 0},      {&held, 29, 1, 19},
        {&held, 30, 2, 0},      {&held, 5000, 2, 4970},    {&held, -3, 0, -3},     {&looping, 25, 0, 5},
        {&looping, 15, 1, 5},   {&looping, 40, 0, 0},      {&looping, 1e6f + 13, 1, 3},
        {&negative, 10, 1, 0},  {&negative, 1e7f, 1, 1e7f - 10},
    };
    for (const auto& c : cases) {
        float within = -1;
        EXPECT_EQ(frameIndexAt(*c.circuit, c.time, within), c.frame) << c.time;
        EXPECT_FLOAT_EQ(within, c.within) << c.time;
    }
    Circuit empty;
    float within;
    EXPECT_EQ(empty.frameAt(5, within), nullptr);
}

TEST(PlaybackTest, FinishingFollowsSpeedCountAndTheNextChain)
{
    Model single;
    single.delay = 60;
    Model slow;
    slow.speed = 0.5f;
    slow.count = 10;
    slow.delay = 20;
    Model a;
    Model b;
    a.delay = 60;
    a.next = &b;
    b.delay = 30;
    Model endless;
    // The result is a count of completed runs, not a flag. For a chain only the last model counts:
    // at 150, 90 frames remain after a's 60, and 90 / 30 gives 3. A model whose delay was left
    // alone never finishes.
    const struct {
        const Model* model;
        float time;
        int32_t finished;
    } cases[] = {
        {&single, 59, 0}, {&single, 60, 1}, {&single, 120, 2}, {&single, -5, 0},
        // Local time = time x 0.5 + 10.
        {&slow, 19, 0},   {&slow, 20, 1},   {&slow, 100, 3},
        {&a, 0, 0},       {&a, 75, 0},      {&a, 90, 1},       {&a, 150, 3},
        {&endless, 1e6f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.model->isFinished(c.time), c.finished) << c.time;
    }

    float local;
    EXPECT_EQ(a.playingAt(75, local), &b);
    EXPECT_FLOAT_EQ(local, 15);
    EXPECT_EQ(slow.playingAt(20, local), &slow);
    EXPECT_FLOAT_EQ(local, 20);
}

TEST(PlaybackTest, NextCyclesSettleWithoutWalkingEveryLap)
{
    Model self;
    self.delay = 60;
    self.next = &self;
    Model a;
    Model b;
    a.delay = 60;
    a.next = &b;
    b.delay = 30;
    b.count = 5; // B starts 5 frames in, so a lap of A and B lasts 85
    b.next = &a;
    // At 85070 the 1000 full laps drop out and 70 remain: 60 for a, then 10 in b, which started at
    // 5, so b is at 15. A cycle has no last model, so it never counts as finished.
    const struct {
        const Model* model;
        float time;
        const Model* playing;
        float local;
    } cases[] = {
        {&self, 59, &self, 59},   {&self, 60, &self, 0},   {&self, 6e6f + 7, &self, 7},
        {&a, 59, &a, 59},         {&a, 60, &b, 5},         {&a, 84, &b, 29},
        {&a, 85, &a, 0},          {&a, 85 * 1000 + 70, &b, 15},
    };
    for (const auto& c : cases) {
        float local = -1;
        EXPECT_EQ(c.model->playingAt(c.time, local), c.playing) << c.time;
        EXPECT_FLOAT_EQ(local, c.local) << c.time;
        EXPECT_EQ(c.model->isFinished(c.time), 0) << c.time;
    }

    // A cycle whose time never runs down cannot settle: nothing plays.
    Model growing;
    // Each pass takes off 10 but adds 20 again: time 15 gives local 35, then 45, and so on. At -25
    // the local time is -5, below the delay, so the model plays without any pass.
    growing.delay = 10;
    growing.count = 20;
    growing.next = &growing;
    float local;
    EXPECT_EQ(growing.playingAt(15, local), nullptr);
    EXPECT_EQ(growing.isFinished(15), 0);
    EXPECT_EQ(growing.playingAt(-25, local), &growing);
    EXPECT_FLOAT_EQ(local, -5);
}
