/*
 * Checks how a script's block of commands is stepped from frame to frame: which step code moves
 * the cursor where, how nested blocks and run files resume, and how the event runner wraps the
 * script. Some tests load real text through loadText(); others use loadFakes(), which swaps in
 * commands with prepared codes that log their names in the game's event list. Tests call run() or
 * runEvent() once per frame and compare the result, the cursor, the events or the variables.
 * takeEvents() also empties the list, so each comparison covers what happened since the last one.
 */
#include "ScriptTestSupport.h"

#include "script/BlockCommands.h"
#include "script/Script.h"

#include "foundation/Nml/Document.h"

#include <deque>
#include <string>

namespace {

// Answers the step codes it was given in turn (the last one from then on)
// and records each execution.
class FakeCommand : public Script::Command {
public:
    // The list of codes must not be empty, because execute() reads its front without asking.
    FakeCommand(std::string name, std::deque<int32_t> codes) : mName(std::move(name)), mCodes(std::move(codes)) {}

    int32_t execute(ScriptHost::PlayState& state) override
    {
        // The cast holds because these tests pass no other kind of play state than FakeGame.
        static_cast<FakeGame&>(state).events.push_back(mName);
        const int32_t code = mCodes.front();
        // The last code is never removed, so {kWait, 1} waits once and then answers 1 however
        // often it is executed.
        if (mCodes.size() > 1) {
            mCodes.pop_front();
        }
        return code;
    }

private:
    std::string mName;
    std::deque<int32_t> mCodes;
};

class ScriptRunnerTest : public ScriptTest {
protected:
    // A block of fake commands named a, b, c ... answering the codes given.
    void loadFakes(Script& script, std::vector<std::deque<int32_t>> codes)
    {
        // The end elements are placeholders: they make the load build one command per list of
        // codes, so that there is a place for each fake to go into.
        Nml::Document document;
        for (size_t i = 0; i < codes.size(); ++i) {
            document.addChild("end");
        }
        script.load(document, game());
        for (size_t i = 0; i < codes.size(); ++i) {
            // The names count up from a by index, so i = 2 gives c. The expected event lists rely
            // on this order.
            script.replaceCommand(int32_t(i), new FakeCommand(std::string(1, char('a' + i)), codes[i]));
        }
    }

    // The script's document served from memory and loaded.
    void loadText(Script& script, const char* text, const char* path = "src/test/script.txt")
    {
        ScriptTestSupport::setDocument(path, text);
        script.loadFile(path, game());
    }

    FakeGame& game()
    {
        // The game is made on first use, so a test gets a fresh one by resetting the pointer; the
        // next call, often the one inside loadText(), then creates it.
        if (!mGamePointer) {
            mGamePointer = std::make_unique<FakeGame>();
        }
        return *mGamePointer;
    }

    std::unique_ptr<FakeGame> mGamePointer;
};

TEST_F(ScriptRunnerTest, CommandsThatGoOnRunBackToBack)
{
    Script script;
    loadFakes(script, {{1}, {1}, {1}});
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"a", "b", "c"}));
    // A cursor of -1 means that no command is under way, so the next run starts at the top.
    EXPECT_EQ(script.cursor(), -1);
    // Run again, it starts from its first command.
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"a", "b", "c"}));

    Script empty;
    // A script that was never loaded has no commands and finishes at once, each time it is run.
    EXPECT_EQ(empty.run(game()), Script::kFinished);
    EXPECT_EQ(empty.run(game()), Script::kFinished);
}

TEST_F(ScriptRunnerTest, EachStepCodeMovesTheCursorItsWay)
{
    // The code comes from b, at index 1. kWait stays at 1, so b is executed again; kNextAndYield
    // moves to 2 before giving up the frame, so the next run begins with c. kEnd and kLeaveBlock
    // both drop the cursor to -1 and start over from a, but the first returns kEnded and the
    // second kFinished.
    const struct {
        int32_t code;
        int32_t result;
        int32_t cursor;
        std::vector<std::string> first;
        std::vector<std::string> second;
    } cases[] = {
        {Script::kWait, Script::kRunning, 1, {"a", "b"}, {"b", "c"}},
        {Script::kEnd, Script::kEnded, -1, {"a", "b"}, {"a", "b", "c"}},
        {Script::kNextAndYield, Script::kRunning, 2, {"a", "b"}, {"c"}},
        {Script::kLeaveBlock, Script::kFinished, -1, {"a", "b"}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        Script script;
        // b answers the code once, then goes on; the second call resumes
        // or starts again.
        loadFakes(script, {{1}, {c.code, 1}, {1}});
        EXPECT_EQ(script.run(game()), c.result) << c.code;
        EXPECT_EQ(script.cursor(), c.cursor) << c.code;
        EXPECT_EQ(game().takeEvents(), c.first) << c.code;
        // By now b has used up its special code and answers 1, so this run gets through to c in
        // all four cases.
        script.run(game());
        EXPECT_EQ(game().takeEvents(), c.second) << c.code;
    }
}

TEST_F(ScriptRunnerTest, AnUnknownNameEndsTheBlockAndIsReported)
{
    Script script;
    testing::internal::CaptureStderr();
    loadText(script, "flagOn{ name one; } speak{ } flagOn{ name two; }");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Script : src/test/script.txt root/speak: unknown command \"speak\""), std::string::npos)
        << log;
    // The unknown name keeps its place in the block as a null command, so the count is still 3.
    // Running stops at that place, with one set and two untouched.
    ASSERT_EQ(script.commandCount(), 3);
    EXPECT_EQ(script.command(1), nullptr);
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_TRUE(game().variables().flag("one"));
    EXPECT_FALSE(game().variables().flag("two"));
}

// A condition the syntax cannot read whole would be read as what comes
// before the fault: the load says so, naming the script, the element and
// the text.
TEST_F(ScriptRunnerTest, AMalformedConditionIsReportedWhenTheScriptLoads)
{
    Script script;
    testing::internal::CaptureStderr();
    // In the short form the condition is the attribute's name, which ends at the space. That is
    // why the report quotes the text without the 1/0 behind it.
    loadText(script, "if{ =flag(x)+)))(((*/ 1/0; flagOn{ name one; } } let{ name n; value 2+(3; }");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Script : src/test/script.txt root/if: a malformed expression (a ')' closes nothing) "
                       "\"=flag(x)+)))(((*/\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Script : src/test/script.txt root/let: a malformed expression (a '(' is never closed) \"2+(3\""),
              std::string::npos)
        << log;
}

TEST_F(ScriptRunnerTest, ACommandWhoseLayerIsNotRegisteredIsReportedOnceAndEndsTheBlock)
{
    Script script;
    testing::internal::CaptureStderr();
    // talk and shop are keywords the script knows, but no maker is registered for them here, hence
    // a different report from that of an unknown name. The second talk adds no line, yet it still
    // counts as a command.
    loadText(script, "talk{ 0 アルト,やあ; } shop{ } talk{ 0 アルト,またね; }");
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string talk = "root/talk: command not registered in this program \"talk\"";
    const size_t first = log.find(talk);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(talk, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("root/shop: command not registered in this program \"shop\""), std::string::npos) << log;
    EXPECT_EQ(script.commandCount(), 3);
    EXPECT_EQ(script.run(game()), Script::kFinished);
}

namespace {

// Counts its executions in the integer "ran".
class CountingCommand : public Script::Command {
public:
    int32_t execute(ScriptHost::PlayState& state) override
    {
        // The count is kept in the game, not in the object, so both commands of the script add to
        // the same number.
        ++state.variables().integer("ran");
        return Script::kNext;
    }
};

// A maker gets the element and the game and returns a new command; this one needs neither.
Script::Command* makeCounting(const Nml::Element&, ScriptHost::PlayState&) { return new CountingCommand; }

} // namespace

TEST_F(ScriptRunnerTest, ARegisteredMakerMakesItsKeywordsCommands)
{
    // Registration belongs to the program and not to one script, so it has to come before the load
    // that needs the maker.
    Script::registerCommand("recover", makeCounting);
    Script script;
    loadText(script, "recover{ } recover{ }");
    // Taken back right after the load, so that later tests find the keyword unregistered again.
    // The two commands already made go on working, as the run below shows.
    Script::registerCommand("recover", nullptr);
    game().variables().addInteger("ran", false, false);
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().integerValue("ran"), 2);
    // A maker can be set only for a keyword the script already has; any other name ends the
    // program. GoogleTest tries this in a child process, so the test itself goes on.
    EXPECT_DEATH(Script::registerCommand("speak", makeCounting), "no such keyword");
}

TEST_F(ScriptRunnerTest, IfTakesTheFirstTrueBranchAndResumesItWithoutTestingAgain)
{
    // With nothing before it, the = compares with 0, so the condition =int(a) is true while a is 0
    // and false once a is 1.
    Script script;
    // The short form: the condition is the only attribute's name.
    loadText(script, "if{ =int(a); flagOn{ name taken; } sleep{ value 2; } flagOn{ name resumed; } }"
                     "flagOn{ name after; }");
    game().variables().integer("a") = 0;
    EXPECT_EQ(script.run(game()), Script::kRunning);
    EXPECT_TRUE(game().variables().flag("taken"));
    // The condition is no longer true, and the branch still goes on.
    game().variables().integer("a") = 1;
    // The sleep of 2 used up one frame, so this second run ends it and carries on inside the
    // branch and then after the if.
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_TRUE(game().variables().flag("resumed"));
    EXPECT_TRUE(game().variables().flag("after"));

    // All false: skipped at once.
    game().variables().flagOff("taken");
    // Both flags are cleared first, so that what is found below can come only from the third run.
    game().variables().flagOff("after");
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_FALSE(game().variables().flag("taken"));
    EXPECT_TRUE(game().variables().flag("after"));
}

TEST_F(ScriptRunnerTest, IfFormsPickTheirConditions)
{
    // A condition can be the value of expression, the name of the only attribute, or the name of a
    // child element that holds the branch. In the long form the first true one wins: with a at 1,
    // both int(a)=1 and int(a)>0 hold, and only one is set.
    const struct {
        const char* text;
        int32_t a;
        const char* taken;
    } cases[] = {
        {"if{ expression int(a)>1; flagOn{ name x; } }", 2, "x"},
        {"if{ expression int(a)>1; flagOn{ name x; } }", 1, nullptr},
        {"if{ int(a)=1{ flagOn{ name one; } } int(a)=2{ flagOn{ name two; } } else{ flagOn{ name other; } } }", 2,
         "two"},
        {"if{ int(a)=1{ flagOn{ name one; } } int(a)=2{ flagOn{ name two; } } else{ flagOn{ name other; } } }", 5,
         "other"},
        {"if{ int(a)=1{ flagOn{ name one; } } int(a)>0{ flagOn{ name two; } } }", 1, "one"},
        // Two attributes make the long form.
        {"if{ p; q; 1{ flagOn{ name long; } } }", 0, "long"},
        {"if{ 0{ flagOn{ name none; } } }", 0, nullptr},
    };
    for (const auto& c : cases) {
        // Reset before the load, so that the script is loaded with the same new game it runs with
        // and no flag of the last case is counted.
        mGamePointer.reset();
        Script script;
        loadText(script, c.text);
        game().variables().integer("a") = c.a;
        EXPECT_EQ(script.run(game()), Script::kFinished) << c.text;
        // Counting the flags shows that no second branch ran, which looking up the expected flag
        // alone would miss.
        EXPECT_EQ(game().variables().flagCount(), c.taken ? 1 : 0) << c.text;
        if (c.taken) {
            EXPECT_TRUE(game().variables().flag(c.taken)) << c.text;
        }
    }
}

TEST_F(ScriptRunnerTest, BreakAndEndInsideABranch)
{
    Script leave;
    // break leaves just the block of the if: skipped is not reached, but the outer block goes on
    // to after.
    loadText(leave, "if{ 1; flagOn{ name in; } break{ } flagOn{ name skipped; } } flagOn{ name after; }");
    EXPECT_EQ(leave.run(game()), Script::kFinished);
    EXPECT_TRUE(game().variables().flag("in"));
    EXPECT_FALSE(game().variables().flag("skipped"));
    EXPECT_TRUE(game().variables().flag("after"));

    // The first script set after, so the checks that it stays off need a new game. The top-level
    // script below can share that game, because end kept the flag from being set.
    mGamePointer.reset();
    Script end;
    loadText(end, "if{ 1; end{ } } flagOn{ name after; }");
    // Unlike break, end is passed up through the if and stops the outer block too, with a result
    // of its own.
    EXPECT_EQ(end.run(game()), Script::kEnded);
    EXPECT_EQ(end.cursor(), -1);
    EXPECT_FALSE(game().variables().flag("after"));

    // At the top level break finishes the script.
    Script top;
    loadText(top, "break{ } flagOn{ name after; }");
    EXPECT_EQ(top.run(game()), Script::kFinished);
    EXPECT_FALSE(game().variables().flag("after"));
}

TEST_F(ScriptRunnerTest, RunLoadsItsFileOnFirstUseAndRestartsIt)
{
    ScriptTestSupport::setDocument("src/test/sub.txt", "increase{ name a; value 1; } sleep{ value 2; }");
    Script script;
    loadText(script, "run{ src/test/sub.txt; } increase{ name b; value 1; }");
    // The cast is valid because the first command of the text is a run.
    auto* run = static_cast<Script::Run*>(script.command(0));
    EXPECT_STREQ(run->path(), "src/test/sub.txt");
    EXPECT_FALSE(run->isLoaded());

    EXPECT_EQ(script.run(game()), Script::kRunning);
    EXPECT_TRUE(run->isLoaded());
    // The sleep ends in this frame and the outer script goes on to b. a is still 1, so the file
    // was resumed and not started again from its first command.
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().integerValue("a"), 1);
    EXPECT_EQ(game().variables().integerValue("b"), 1);

    // A changed file is not read again: the block is kept and starts over.
    ScriptTestSupport::setDocument("src/test/sub.txt", "increase{ name a; value 100; }");
    // Two more frames take the kept block through once more and bring a to 2. Had the changed file
    // been read, a would be 101.
    script.run(game());
    script.run(game());
    EXPECT_EQ(game().variables().integerValue("a"), 2);
    EXPECT_EQ(game().variables().integerValue("b"), 2);
}

TEST_F(ScriptRunnerTest, RunOfAMissingFileIsReportedAndFinishes)
{
    Script script;
    loadText(script, "run{ src/test/none.txt; } flagOn{ name after; }");
    // Capturing begins after the load, so the line found below was written when the command ran.
    testing::internal::CaptureStderr();
    EXPECT_EQ(script.run(game()), Script::kFinished);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Script : src/test/script.txt root/run: missing script file \"src/test/none.txt\""),
              std::string::npos)
        << log;
    EXPECT_TRUE(game().variables().flag("after"));
}

TEST_F(ScriptRunnerTest, AFileAlreadyRunningIsNotRunAgain)
{
    // A file that runs itself, directly or through another, has just the inner run skipped; the
    // commands after that run still go ahead, which the increase of b shows.
    const struct {
        const char* name;
        // The files; the script runs the first.
        std::vector<std::pair<const char*, const char*>> files;
        // How often a, and likewise b, is increased in one pass: once for the single file, and
        // once in each of ping and pong for the pair.
        int32_t a;
        // The run skipped, once: the file it stands in and what it names.
        const char* skipped;
    } cases[] = {
        {"itself",
         {{"src/test/self.txt", "increase{ name a; value 1; } run{ src/test/self.txt; } increase{ name b; value 1; }"}},
         1,
         "src/test/self.txt root/run: skipped the run of a file already running \"src/test/self.txt\""},
        {"through another",
         {{"src/test/ping.txt", "increase{ name a; value 1; } run{ src/test/pong.txt; } increase{ name b; value 1; }"},
          {"src/test/pong.txt",
           "increase{ name a; value 1; } sleep{ value 2; } run{ src/test/ping.txt; } increase{ name b; value 1; }"}},
         2,
         "src/test/pong.txt root/run: skipped the run of a file already running \"src/test/ping.txt\""},
    };
    for (const auto& c : cases) {
        mGamePointer.reset();
        for (const auto& [path, text] : c.files) {
            ScriptTestSupport::setDocument(path, text);
        }
        Script script;
        loadText(script, (std::string("run{ ") + c.files[0].first + "; } flagOn{ name after; }").c_str());
        testing::internal::CaptureStderr();
        // Twice through, the second resuming a file that waits inside the
        // other: the path of running files is the same in every frame.
        for (int32_t pass = 0; pass < 2; ++pass) {
            // Runs frame after frame until the script is through. The sleep of 2 in pong makes the
            // second case take two frames per pass.
            while (script.run(game()) == Script::kRunning) {
            }
        }
        const std::string log = testing::internal::GetCapturedStderr();
        const size_t first = log.find(c.skipped);
        EXPECT_NE(first, std::string::npos) << c.name << '\n' << log;
        // The skip happens in both passes, but it is reported only in the first.
        EXPECT_EQ(log.find(c.skipped, first + 1), std::string::npos) << c.name << '\n' << log;
        // Two passes double the count: 2*1 = 2 for the single file and 2*2 = 4 for the pair.
        EXPECT_EQ(game().variables().integerValue("a"), 2 * c.a) << c.name;
        EXPECT_EQ(game().variables().integerValue("b"), 2 * c.a) << c.name;
        EXPECT_TRUE(game().variables().flag("after")) << c.name;
    }
}

TEST_F(ScriptRunnerTest, AFileRunTwiceInARowIsNoCycle)
{
    ScriptTestSupport::setDocument("src/test/sub.txt", "increase{ name a; value 1; }");
    ScriptTestSupport::setDocument("src/test/both.txt", "run{ src/test/sub.txt; } run{ src/test/sub.txt; }");
    Script script;
    // both.txt runs sub twice and the script runs it once more, which makes 3. A file counts as
    // running only until it finishes, so none of these runs is skipped.
    loadText(script, "run{ src/test/both.txt; } run{ src/test/sub.txt; }");
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().integerValue("a"), 3);
}

TEST_F(ScriptRunnerTest, TheEventRunnerWaitsForMessagesAndTalkAndClearsAroundTheScript)
{
    Script script;
    // a gives up the frame after each execution, so the script needs two frames once it has
    // started.
    loadFakes(script, {{Script::kNextAndYield}, {1}});
    game().frame = 40;
    // One busy frame each for the messages and the talk window holds the script back for two
    // frames, one after the other.
    game().messageFrames = 1;
    game().talk.busyFrames = 1;

    // Drawing comes first in every frame, even while waiting. With a message still busy, the frame
    // stops there and the talk window is not updated.
    EXPECT_EQ(script.runEvent(game()), Script::kRunning);
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"scene.draw 40", "talk.draw", "messages"}));
    // The messages are done and the talk window is updated, but it is still busy, so the script is
    // not started yet.
    EXPECT_EQ(script.runEvent(game()), Script::kRunning);
    EXPECT_EQ(game().takeEvents(),
              (std::vector<std::string>{"scene.draw 40", "talk.draw", "messages", "talk.update"}));
    // Starting: cleared before the first command.
    EXPECT_EQ(script.runEvent(game()), Script::kRunning);
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"scene.draw 40", "talk.draw", "messages",
                                                              "talk.update", "scene.clear", "talk.clear", "a"}));
    // Finishing: cleared after the last; in a battle the camera is aimed at
    // the speaker before the talk window is updated.
    game().hasBattle = true;
    game().talk.speaker = "アルト";
    // The script is resumed in the middle, so nothing is cleared before b; the clearing follows
    // once the script has finished.
    EXPECT_EQ(script.runEvent(game()), Script::kFinished);
    EXPECT_EQ(game().takeEvents(),
              (std::vector<std::string>{"scene.draw 40", "talk.draw", "messages", "battle.aim アルト", "talk.update",
                                        "b", "scene.clear", "talk.clear"}));
    // Finished, it starts again from the top with both cleared.
    game().hasBattle = false;
    EXPECT_EQ(script.runEvent(game()), Script::kRunning);
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"scene.draw 40", "talk.draw", "messages",
                                                              "talk.update", "scene.clear", "talk.clear", "a"}));
}

} // namespace
