/*
 * Follows what the play state shows between other events: message windows, the window of gains and
 * the energy meter. They are driven through updateMessages, which works on one thing at a time and
 * returns true once nothing is left to show. Gains turn into a window behind the waiting messages
 * and are paid at that moment, whereas the meter waits for the messages to be gone and pays at the
 * end of its animation. The last group of tests runs the meter with a member whose EP is used up.
 */
#include "PlayFixture.h"

#include "database/Tool.h"
#include "member/Member.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PlayMessages = PlayFixture;

TEST_F(PlayMessages, TwoMessagesOfOneFrameAreShownOneAfterTheOther)
{
    state->showMessage("一通目");
    MenuWindow& second = state->showMessage("二通目");
    // The window returned by showMessage can still be filled while it waits behind another.
    second.addLine("続き", 0xffffffffu, 0);
    EXPECT_EQ(state->messageCount(), 2);
    EXPECT_FALSE(state->updateMessages());
    EXPECT_EQ(state->messageCount(), 2);

    holdDecide(true);
    step();
    EXPECT_FALSE(state->updateMessages());
    ASSERT_EQ(state->messageCount(), 1);
    EXPECT_STREQ(row(state->message(0), 0), "二通目");
    EXPECT_EQ(state->message(0).widgetCount(), 2);
    holdDecide(false);
    step();
    EXPECT_FALSE(state->updateMessages()) << "the second is shown, not closed by the same press";
    EXPECT_EQ(state->messageCount(), 1);

    holdDecide(true);
    step();
    // The update that closes the last window still returns false; the next, finding nothing to do,
    // returns true.
    EXPECT_FALSE(state->updateMessages());
    EXPECT_EQ(state->messageCount(), 0);
    EXPECT_TRUE(state->updateMessages());
}

TEST_F(PlayMessages, HoldingDecideClosesOneAtOnceThenOneEveryFourFramesFromThe32nd)
{
    for (int32_t i = 0; i < 6; ++i) {
        state->showMessage("お知らせ");
    }
    holdDecide(true);
    std::vector<int32_t> closedAt;
    // The key went down once and is sampled as held in each step. Closing at 1, 32, 36, 40 and 44
    // takes five of the six windows.
    for (int32_t held = 1; held <= 44; ++held) {
        step();
        const int32_t before = state->messageCount();
        state->updateMessages();
        if (state->messageCount() < before) {
            closedAt.push_back(held);
        }
    }
    EXPECT_EQ(closedAt, (std::vector<int32_t>{1, 32, 36, 40, 44}));
    EXPECT_EQ(state->messageCount(), 1);
}

TEST_F(PlayMessages, GainsBecomeOneWindowBehindTheMessagesAndArePaidWhenItIsMade)
{
    const Database::Tool* herb = tool("薬草");
    const Database::Tool* helmet = tool("兜");
    state->showMessage("先に来た知らせ");
    GainList& gains = state->gains();
    gains.setCaption("宝箱");
    gains.addMoney(100);
    gains.addMoney(50);
    gains.addItem(helmet);
    gains.addItem(herb);
    // A null tool is ignored: the window below has one money row and two tool rows.
    gains.addItem(nullptr);
    EXPECT_EQ(state->variables().integerValue("score"), 0);
    EXPECT_EQ(state->bag().entryCount(), 0);

    // One update sums the money to 150, fills the bag and queues the window at index 1, although
    // the first message is still open. The gains are empty afterwards, caption included.
    EXPECT_FALSE(state->updateMessages());
    EXPECT_EQ(state->variables().integerValue("score"), 150);
    EXPECT_EQ(state->bag().count(herb), 1);
    EXPECT_EQ(state->bag().count(helmet), 1);
    ASSERT_EQ(state->messageCount(), 2);
    const MenuWindow& window = state->message(1);
    ASSERT_EQ(window.widgetCount(), 3);
    EXPECT_STREQ(row(window, 0), "150円ゲット");
    EXPECT_EQ(static_cast<const Widget::Text*>(window.widget(0))->font(), 0);
    EXPECT_STREQ(row(window, 1), "兜");
    EXPECT_STREQ(row(window, 2), "薬草");
    EXPECT_EQ(static_cast<const Widget::Text*>(window.widget(2))->font(), 1);
    EXPECT_GT(window.totalHeight(), window.height()) << "the caption heads it";
    EXPECT_EQ(gains.money(), 0);
    EXPECT_EQ(gains.itemCount(), 0);
    EXPECT_EQ(gains.caption().length(), 0);

    // Paid once: the next frame makes no window of its own.
    EXPECT_FALSE(state->updateMessages());
    EXPECT_EQ(state->messageCount(), 2);
    EXPECT_EQ(state->variables().integerValue("score"), 150);

    // Items alone give no money row, and without a caption no title.
    gains.addItem(herb);
    // Called directly, makeWindow hands the window to the caller, who deletes it. It too empties
    // the gains, which is why the call after it returns null.
    MenuWindow* itemsOnly = gains.makeWindow();
    ASSERT_NE(itemsOnly, nullptr);
    EXPECT_EQ(itemsOnly->widgetCount(), 1);
    EXPECT_EQ(itemsOnly->totalHeight(), itemsOnly->height());
    delete itemsOnly;
    EXPECT_EQ(gains.makeWindow(), nullptr);
}

// A tool the bag holds all it can of stays behind, and its row says so.
TEST_F(PlayMessages, AToolTheBagHasNoRoomForIsNamedAsLeftBehind)
{
    const Database::Tool* herb = tool("薬草");
    // This leaves room for exactly one more herb. Of the three gained below, the first fits and
    // the other two are left behind, while the helmet between them is counted by itself and still
    // fits.
    for (int32_t i = 0; i < Bag::kLargestCount - 1; ++i) {
        state->bag().add(herb);
    }
    GainList& gains = state->gains();
    for (const Database::Tool* item : {herb, herb, tool("兜"), herb}) {
        gains.addItem(item);
    }
    std::unique_ptr<MenuWindow> window(gains.makeWindow());
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<std::string, uint32_t>> rows;
    for (int32_t i = 0; i < window->widgetCount(); ++i) {
        const auto& text = static_cast<const Widget::Text&>(*window->widget(i));
        rows.emplace_back(row(*window, i), text.color());
    }
    const uint32_t grey = GainList::kTextColor;
    const uint32_t red = 0xffff8080u;
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, uint32_t>>{
                        {"薬草", grey}, {"薬草は持ちきれない", red}, {"兜", grey}, {"薬草は持ちきれない", red}}));
    EXPECT_EQ(state->bag().count(herb), Bag::kLargestCount);
    EXPECT_EQ(state->bag().count(tool("兜")), 1);
}

// Money stops at the largest integer a save holds, pending or paid, and a
// debt at the smallest, instead of wrapping round.
TEST_F(PlayMessages, MoneyStopsAtTheBoundsOfWhatASaveHolds)
{
    // The row shows the pending sum, even where the score can take less of it: 100 is shown though
    // just 10 fit. The bound applies at each addition, so in the last case INT32_MIN - 1 stays at
    // INT32_MIN, and adding 3 gives -2147483645; with the score of 7 that makes -2147483638.
    const struct {
        int32_t score;
        std::vector<int32_t> gains;
        const char* row;
        int32_t paid;
    } cases[] = {
        {INT32_MAX - 10, {100}, "100円ゲット", INT32_MAX},
        {0, {INT32_MAX, 5}, "2147483647円ゲット", INT32_MAX},
        {INT32_MIN + 5, {-100}, "-100円ゲット", INT32_MIN},
        {7, {INT32_MIN, -1, 3}, "-2147483645円ゲット", -2147483638},
    };
    for (const auto& c : cases) {
        // The cases share one play state, so the score is set anew; the gains were emptied by the
        // previous window.
        state->variables().integer("score") = c.score;
        GainList& gains = state->gains();
        for (int32_t amount : c.gains) {
            gains.addMoney(amount);
        }
        std::unique_ptr<MenuWindow> window(gains.makeWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(row(*window, 0), c.row) << c.score;
        EXPECT_EQ(state->variables().integerValue("score"), c.paid) << c.score;
    }
}

class EnergyDrain : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        member = &state->party().addMember("術師マリカ");
        // Far more than the member has: EP stops at 0, so a value above 0 later can only come from
        // a refill.
        member->addEP(-1000);
    }

    // The meter's updates through the messages until it is idle: the energy
    // shown at each, and the energy variable at each.
    void run(std::vector<int32_t>& shown, std::vector<int32_t>& energy)
    {
        // The update that returns true is not recorded, so the length of the lists is the number
        // of updates the meter was busy, and index i belongs to update i + 1. The limit of 200
        // ends the loop should the meter not become idle.
        for (int32_t i = 0; i < 200 && !state->updateMessages(); ++i) {
            shown.push_back(state->energyMeter().shownEnergy());
            energy.push_back(state->variables().integerValue("energy"));
        }
    }

    Member* member = nullptr;
};

TEST_F(EnergyDrain, RunsDownOver60FramesHoldsAndPaysAtThe121stUpdateAfterRefillingEP)
{
    state->variables().integer("energy") = 1000;
    ASSERT_EQ(state->maxEnergy(), 1000);
    // A message waiting comes first: the meter does not move meanwhile.
    state->showMessage("勝利");
    state->energyMeter().drain(300, 0.0f);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(state->updateMessages());
    }
    holdDecide(true);
    step();
    // This update closes the message and does not yet move the meter, whose counter is still 0.
    EXPECT_FALSE(state->updateMessages());
    EXPECT_EQ(state->energyMeter().counter(), 0);

    std::vector<int32_t> shown;
    std::vector<int32_t> energy;
    run(shown, energy);
    // The 300 go down evenly over 60 steps: 1000 - 300 * 30 / 60 is 850 at index 30 and 700 at
    // index 60. The value then holds for 60 more updates, and the variable itself changes at index
    // 120.
    ASSERT_EQ(shown.size(), 121u);
    EXPECT_EQ(shown[0], 1000);
    EXPECT_EQ(shown[30], 850);
    EXPECT_EQ(shown[60], 700);
    EXPECT_EQ(shown[120], 700);
    EXPECT_EQ(energy[119], 1000) << "paid only at the last update";
    EXPECT_EQ(energy[120], 700);
    EXPECT_GT(member->ep(), 0);
    EXPECT_EQ(state->energyMeter().pending(), 0);
}

TEST_F(EnergyDrain, WithoutEnergyLeftTheBoxShowsNothingNoEPIsRefilledAndEnergyGoesNegative)
{
    state->variables().integer("energy") = 0;
    state->energyMeter().drain(300, 0.0f);
    std::vector<int32_t> shown;
    std::vector<int32_t> energy;
    run(shown, energy);
    ASSERT_EQ(shown.size(), 121u);
    // The box stays at 0 instead of going below it, while the variable takes the full cost and
    // ends at -300. With no energy left the EP is not refilled.
    EXPECT_EQ(shown, std::vector<int32_t>(121, 0));
    EXPECT_EQ(state->variables().integerValue("energy"), -300);
    EXPECT_EQ(member->ep(), 0);
}

TEST_F(EnergyDrain, ASecondDrainAddsToThePendingOneAndTheFractionIsOfTheMaximum)
{
    state->variables().integer("progress") = 10;
    state->variables().integer("energy") = 1900;
    EnergyMeter& meter = state->energyMeter();
    // 100 plus half of the maximum of 1900 makes 1050. The second drain brings it to 1250, and
    // 1900 - 1250 leaves the 650 checked at the end.
    meter.drain(100, 0.5f);
    EXPECT_EQ(meter.pending(), 1050);
    for (int32_t i = 0; i < 30; ++i) {
        state->updateMessages();
    }
    meter.drain(200, 0.0f);
    EXPECT_EQ(meter.pending(), 1250);
    EXPECT_EQ(meter.counter(), 0) << "the animation starts again";
    std::vector<int32_t> shown;
    std::vector<int32_t> energy;
    // The 30 updates before the second drain paid nothing and do not shorten the run, which again
    // takes the full 121.
    run(shown, energy);
    EXPECT_EQ(shown.size(), 121u);
    EXPECT_EQ(state->variables().integerValue("energy"), 650);
}

// A battle's energy cost stops at the top of the int range, and so do the
// drain and the energy it leaves.
TEST_F(EnergyDrain, TheLargestDrainStopsAtTheEndsOfTheIntRange)
{
    state->variables().integer("energy") = -10;
    EnergyMeter& meter = state->energyMeter();
    meter.drain(INT32_MAX, 0.5f);
    EXPECT_EQ(meter.pending(), INT32_MAX);
    meter.drain(INT32_MAX, 0.0f);
    EXPECT_EQ(meter.pending(), INT32_MAX);
    std::vector<int32_t> shown;
    std::vector<int32_t> energy;
    run(shown, energy);
    // -10 less INT32_MAX would be -2147483657, below the int range, so the energy stops at
    // INT32_MIN.
    EXPECT_EQ(state->variables().integerValue("energy"), INT32_MIN);
}

} // namespace
