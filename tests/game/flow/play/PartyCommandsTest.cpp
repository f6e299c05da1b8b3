/*
 * Plays short scripts against a new game and checks what the party commands do to its bag, party,
 * energy and messages. A test loads a script from text and calls the event runner frame by frame:
 * commands that need no window finish within one call, while getTool keeps the script running
 * until its window is closed. Input reaches the windows through step(), so a key change has to be
 * followed by a step before the next frame.
 */
#include "PlayFixture.h"

#include "flow/commands/PartyCommands.h"
#include "foundation/Nml/Document.h"
#include "member/Member.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PartyCommands : public PlayFixture {
protected:
    void SetUp() override
    {
        // The base creates the play state that load and frame use; the commands are registered
        // before a test loads its script.
        PlayFixture::SetUp();
        FlowCommands::registerPartyCommands();
    }

    // The script of that text, loaded for the play state.
    void load(const char* text)
    {
        // The document ends with this call, while the script is played afterwards by frame().
        Nml::Document document;
        ASSERT_GE(document.parse(text, true), 0) << text;
        script.load(document, state->scriptHost());
    }
    // One frame of the event runner.
    int32_t frame() { return script.runEvent(state->scriptHost()); }

    const Member* slotMember(int32_t i) const { return state->party().slot(i).member; }
    std::string slotName(int32_t i) const { return slotMember(i) ? slotMember(i)->name().text() : ""; }

    Script script;
};

TEST_F(PartyCommands, GetToolShowsOneCaptionedWindowAndFillsTheBagOnlyWhenItIsMade)
{
    load("getTool{ name 薬草; name 兜; } let{ name progress; value 5; }");
    const Database::Tool* herb = tool("薬草");
    const Database::Tool* helmet = tool("兜");
    EXPECT_EQ(frame(), Script::kRunning);
    EXPECT_EQ(state->bag().entryCount(), 0) << "the command only hands the tools to the gains";
    EXPECT_EQ(state->gains().itemCount(), 2);

    step();
    // The second frame makes the window and fills the bag in one go; the first has just collected
    // the two tools.
    EXPECT_EQ(frame(), Script::kRunning);
    EXPECT_EQ(state->bag().count(herb), 1);
    EXPECT_EQ(state->bag().count(helmet), 1);
    ASSERT_EQ(state->messageCount(), 1);
    const MenuWindow& window = state->message(0);
    ASSERT_EQ(window.widgetCount(), 2);
    EXPECT_STREQ(row(window, 0), "薬草");
    EXPECT_STREQ(row(window, 1), "兜");
    EXPECT_GT(window.totalHeight(), window.height()) << "captioned";
    EXPECT_EQ(state->variables().integerValue("progress"), 0) << "the script waits for the window";

    holdDecide(true);
    step();
    // The frame that closes the window still reports the script as running; the next one reaches
    // the end, with the let command carried out. The herb count stays 1, so closing does not pay
    // again.
    EXPECT_EQ(frame(), Script::kRunning);
    EXPECT_EQ(state->messageCount(), 0);
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(state->variables().integerValue("progress"), 5);
    EXPECT_EQ(state->bag().count(herb), 1);
}

TEST_F(PartyCommands, ExpendToolTakesFromTheBagElseOffTheFirstMemberWearingIt)
{
    state->party().addMember("剣士アルト");
    state->party().addMember("術師マリカ");
    const Database::Tool* herb = tool("薬草");
    const Database::Tool* helmet = tool("兜");
    state->bag().add(herb);
    state->bag().add(herb);
    load("expendTool{ name 兜; } expendTool{ name 薬草; }");
    // No helmet is in the bag, so the first wearer, in slot 0, loses his. Herbs are in the bag,
    // and one of the two is taken from there. The helmet left in toolCount is the one still worn
    // in slot 1.
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(slotMember(0)->equipment[3], nullptr);
    EXPECT_EQ(slotMember(1)->equipment[3], helmet);
    EXPECT_EQ(state->bag().count(herb), 1);
    EXPECT_EQ(state->toolCount(helmet), 1);
}

TEST_F(PartyCommands, GhostsJoinFreeSlotsLeaveThemAndStayInTheRoster)
{
    // addGhost takes full names, removeGhost short ones. The third command finds its character
    // already in a slot, the removal moves the other member down to slot 0, the unknown name
    // removes nobody, and the last command puts the first character into slot 1.
    load("addGhost{ name 剣士アルト; } addGhost{ name 術師マリカ; } addGhost{ name 剣士アルト; }"
         " removeGhost{ name アルト; } removeGhost{ name 誰か; } addGhost{ name 剣士アルト; }");
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(state->party().memberCount(), 2);
    EXPECT_EQ(slotName(0), "マリカ");
    EXPECT_EQ(slotName(1), "アルト");
    EXPECT_EQ(state->party().rosterCount(), 2) << "the same character came back";

    // With all five slots filled a newcomer only joins the roster.
    load("addGhost{ name 槍兵ロウ; } addGhost{ name 弓手セナ; } addGhost{ name 僧侶ミオ; }"
         " addGhost{ name 拳士ガイ; }");
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(state->party().memberCount(), 5);
    EXPECT_EQ(slotName(4), "ミオ");
    EXPECT_EQ(state->party().memberByName("ガイ"), nullptr);
    EXPECT_EQ(state->party().rosterCount(), 6);

    // A name no character bears is reported when the script loads; played,
    // it ends the program naming the table, rather than leave the character
    // out of the party for the rest of the game.
    state->party().removeByName("ミオ");
    // The collector has to exist before load, since the report is made while loading.
    ScriptLoad::Collector reports;
    load("addGhost{ name 誰でもない; }");
    EXPECT_EQ(reports.lines(),
              std::vector<std::string>{"Script : (element) root/addGhost: unknown character \"誰でもない\""});
    // The frame runs in a child process, so ending the program there leaves this test running.
    EXPECT_DEATH(frame(), "addGhost : no character of src/data/shell.txt has the full name");
}

TEST_F(PartyCommands, ChargeFillsEnergyToTheMaximumAndRecoverOnlyTheEP)
{
    Member& member = state->party().addMember("術師マリカ");
    const int32_t fullEP = member.ep();
    ASSERT_GT(fullEP, 0);
    // The maximum energy depends on progress: at 10 it is the 1900 expected below.
    state->variables().integer("progress") = 10;
    state->variables().integer("energy") = 3;

    member.addEP(-fullEP);
    load("recover{ }");
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(member.ep(), fullEP);
    EXPECT_EQ(state->variables().integerValue("energy"), 3);

    // Emptied again because recover has just filled it, so the last check rests on charge alone.
    member.addEP(-fullEP);
    load("charge{ }");
    EXPECT_EQ(frame(), Script::kFinished);
    EXPECT_EQ(state->variables().integerValue("energy"), 1900);
    EXPECT_EQ(member.ep(), fullEP);
}

} // namespace
