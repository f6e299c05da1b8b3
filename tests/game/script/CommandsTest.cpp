/*
 * Checks what the commands for variables, flags, waiting and the title do once a script holding
 * them is loaded, and what the load reports about faulty text. A test hands its text to load(),
 * which stores it as a document in memory and has a Script read it back; the test then runs the
 * whole block with run(), or calls the first command alone through steps(). Effects are read from
 * the fake game's variable store and events, reports from captured stderr or a ScriptLoad
 * recorder. Capturing and recorders have to be in place before the load or run they listen to.
 */
#include "ScriptTestSupport.h"

#include "script/Script.h"
#include "script/ScriptLoad.h"

#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so variables and flags set in one test do not
// reach the next. Within a test they last until the test changes them or replaces the game.
class CommandsTest : public ScriptTest {
protected:
    // Loads the text as a script of the game.
    void load(Script& script, const char* text)
    {
        // The document has to be stored before loadFile() asks for its path. The expected report
        // lines below contain the same path, so the two must change together.
        ScriptTestSupport::setDocument("src/test/commands.txt", text);
        script.loadFile("src/test/commands.txt", game());
    }

    // The results of the first command's executions.
    std::vector<int32_t> steps(Script& script, int32_t count)
    {
        // Calls the command directly instead of through run(), so a finished command is executed
        // again at once and the codes of its next round follow in the same list.
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < count; ++i) {
            codes.push_back(script.command(0)->execute(game()));
        }
        return codes;
    }

    void SetUp() override
    {
        ScriptTest::SetUp();
        mGamePointer = std::make_unique<FakeGame>();
    }

    // Owns the game. Assigning a new one destroys the old, so a reference taken from game()
    // earlier must not be used after that.
    std::unique_ptr<FakeGame> mGamePointer;
    FakeGame& game() { return *mGamePointer; }
};

TEST_F(CommandsTest, SleepWaitsItsCountLessOneFramesEveryTime)
{
    // A 0 keeps the command waiting and a 1 lets the block go on. Value 3 gives 0, 0, 1 and then
    // the same again, which shows that the count starts over after it ends. Values 1 and 0 both
    // pass at once.
    const struct {
        const char* text;
        std::vector<int32_t> codes;
    } cases[] = {
        {"sleep{ value 3; }", {0, 0, 1, 0, 0, 1}},
        {"sleep{ value 1; }", {1, 1}},
        {"sleep{ value 0; }", {1, 1}},
        {"sleep{ value 2*2; }", {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Script script;
        load(script, c.text);
        EXPECT_EQ(steps(script, int32_t(c.codes.size())), c.codes) << c.text;
    }

    // In a block, the frame that reached sleep 3 and the next wait; the
    // command after it runs in the third.
    Script script;
    load(script, "sleep{ value 3; } flagOn{ name woke; }");
    EXPECT_EQ(script.run(game()), Script::kRunning);
    EXPECT_EQ(script.run(game()), Script::kRunning);
    EXPECT_FALSE(game().variables().flag("woke"));
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_TRUE(game().variables().flag("woke"));
}

TEST_F(CommandsTest, LetAndIncreaseEvaluateLeftToRight)
{
    // Operators have no precedence: 1+2*3 is (1+2)*3 = 9, and only parentheses make it 7. The
    // increase by 2147483647 starts from 10 and wraps to INT32_MIN + 9, while the two progress
    // commands add up from 5 to 5+3+2 = 10.
    const struct {
        const char* text;
        int32_t a;
    } cases[] = {
        {"let{ name a; value 1+2*3; }", 9},
        {"let{ name a; value 1+(2*3); }", 7},
        {"let{ name a; value int(b)+1; }", 6},
        {"increase{ name a; value 5; }", 15},
        {"increase{ name a; value 0-12; }", -2},
        {"increase{ name a; value 2147483647; }", INT32_MIN + 9},
        {"progress{ value 3; } progress{ value 2; }", 10},
    };
    for (const auto& c : cases) {
        // The cases share one game, so the starting values are written again each time; otherwise
        // a case would go on from the result of the one before.
        game().variables().integer("a") = 10;
        game().variables().integer("b") = 5;
        game().variables().integer("progress") = 5;
        Script script;
        load(script, c.text);
        EXPECT_EQ(script.run(game()), Script::kFinished) << c.text;
        // rfind() with position 0 can match only at the start of the text, so this asks whether
        // the text begins with "progress". That command names no variable, so its result is looked
        // up under its own name.
        const char* changed = std::string(c.text).rfind("progress", 0) == 0 ? "progress" : "a";
        EXPECT_EQ(game().variables().integerValue(changed), c.a) << c.text;
    }
}

// A script may set any integer to any value, but what the game computes
// with stays within what it stands for, so that the save written next loads:
// the sum is taken whole, not wrapped, and the first time a command goes
// past the range one line names the document and the command.
TEST_F(CommandsTest, AnIntegerTheGameComputesWithIsKeptInItsRangeWithOneLineForItsCommand)
{
    // score starts at 10 and progress at 5, so the reported sums are 10+2147483647 = 2147483657
    // and 5+96 = 101. Reaching the end exactly (progress 100) gives no line, and the plain integer
    // a still wraps silently.
    const struct {
        const char* text;
        const char* name;
        int32_t kept;
        const char* line;
    } cases[] = {
        {"let{ name score; value 0-50; }", "score", 0,
         "Script : src/test/commands.txt root/let: sets score to -50, kept at 0, as it holds 0 to 2147483647"},
        {"increase{ name score; value 2147483647; }", "score", INT32_MAX,
         "Script : src/test/commands.txt root/increase: sets score to 2147483657, kept at 2147483647, as it holds 0 "
         "to 2147483647"},
        {"progress{ value 96; }", "progress", 100,
         "Script : src/test/commands.txt root/progress: sets progress to 101, kept at 100, as it holds 0 to 100"},
        {"let{ name progress; value 100; }", "progress", 100, nullptr},
        {"increase{ name a; value 2147483647; }", "a", INT32_MIN + 9, nullptr},
    };
    for (const auto& c : cases) {
        game().variables().integer("a") = 10;
        game().variables().integer("score") = 10;
        game().variables().integer("progress") = 5;
        Script script;
        load(script, c.text);
        // Capturing starts after the load, so the log holds just what the two executions write.
        testing::internal::CaptureStderr();
        EXPECT_EQ(script.run(game()), Script::kFinished) << c.text;
        EXPECT_EQ(game().variables().integerValue(c.name), c.kept) << c.text;
        // The kept value is compared before this call, since a second increase would change it
        // again in the case of a.
        script.command(0)->execute(game()); // past the range again, without a second line
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.line) {
            EXPECT_EQ(log, std::string(c.line) + "\n") << c.text;
        } else {
            EXPECT_EQ(log, "") << c.text;
        }
    }
}

TEST_F(CommandsTest, CreateIntegerAddsEvenWhenTheNameExists)
{
    Script script;
    load(script, "createInteger{ name c; } let{ name c; value 4; } createInteger{ name c; }");
    script.run(game());
    VariableStore& variables = game().variables();
    // Both integers named c are in the store by now, and the later one sits in the last place, at
    // before - 1.
    const int32_t before = variables.integerCount();
    ASSERT_GE(before, 2);
    // Lookups find the earlier one; destroying removes the earlier first.
    EXPECT_EQ(variables.integerValue("c"), 4);
    EXPECT_STREQ(variables.integerAt(before - 1)->name.text(), "c");
    EXPECT_FALSE(variables.integerAt(before - 1)->inheritable);
    EXPECT_FALSE(variables.integerAt(before - 1)->isProtected);

    Script destroy;
    load(destroy, "destroyInteger{ name c; }");
    destroy.run(game());
    EXPECT_EQ(variables.integerCount(), before - 1);
    // The earlier c, which held 4, is gone. The lookup now finds the second one, which was created
    // after the let and still holds 0.
    EXPECT_EQ(variables.integerValue("c"), 0);
    destroy.run(game());
    // Two runs remove just one more integer: the first takes the last c, and the second finds none
    // and leaves the count alone.
    destroy.run(game());
    EXPECT_EQ(variables.integerCount(), before - 2);
}

TEST_F(CommandsTest, FlagsTwiceChangeNothingMore)
{
    Script script;
    // Switching off g, which was never on, must not add an entry for it either, so the count stays
    // at 1.
    load(script, "flagOn{ name f; } flagOn{ name f; } flagOff{ name g; }");
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().flagCount(), 1);
    EXPECT_TRUE(game().variables().flag("f"));

    Script off;
    load(off, "flagOff{ name f; } flagOff{ name f; }");
    EXPECT_EQ(off.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().flagCount(), 0);
}

TEST_F(CommandsTest, ResetAsksForTheTitleAndWaits)
{
    Script script;
    load(script, "reset{ } flagOn{ name never; }");
    EXPECT_EQ(script.run(game()), Script::kRunning);
    EXPECT_EQ(script.run(game()), Script::kRunning);
    // The request is made again in each frame the command is reached. The cursor stays on it, so
    // flagOn is not executed.
    EXPECT_EQ(game().takeEvents(), (std::vector<std::string>{"sequence.requestTitle", "sequence.requestTitle"}));
    EXPECT_EQ(script.cursor(), 0);
    EXPECT_FALSE(game().variables().flag("never"));
}

TEST_F(CommandsTest, AMissingAttributeIsReportedAndTheCommandDoesNothing)
{
    Script script;
    testing::internal::CaptureStderr();
    // The last command is complete and stands behind the faulty ones. Its flag shows that a
    // command with a missing attribute is passed over and does not end the block.
    load(script, "let{ name a; } increase{ value 3; } flagOn{ } sleep{ } createInteger{ } flagOn{ name done; }");
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"root/let: missing attribute \"value\"", "root/increase: missing attribute \"name\"",
                             "root/flagOn: missing attribute \"name\"", "root/sleep: missing attribute \"value\"",
                             "root/createInteger: missing attribute \"name\""}) {
        EXPECT_NE(log.find(std::string("Script : src/test/commands.txt ") + line), std::string::npos) << line;
    }
    const int32_t integers = game().variables().integerCount();
    game().variables().integer("a") = 1;
    EXPECT_EQ(script.run(game()), Script::kFinished);
    EXPECT_EQ(game().variables().integerValue("a"), 1);
    EXPECT_EQ(game().variables().integerCount(), integers);
    EXPECT_EQ(game().variables().flagCount(), 1);
    EXPECT_TRUE(game().variables().flag("done"));
}

// Documents hold no decimals: "1.5" would wait 15 frames, so a number the
// checked reader refuses is reported with the command; the sum of numbers
// the reader takes is no fault.
TEST_F(CommandsTest, ANumberTheReaderRefusesIsReportedAtLoad)
{
    Script script;
    // The collector has to exist before the load, as it gathers the lines reported while it is
    // alive.
    ScriptLoad::Collector reports;
    testing::internal::CaptureStderr();
    load(script, "sleep{ value 1.5; } progress{ value 1e9; } sleep{ value 99999999999; } sleep{ value 2*2; }");
    // GoogleTest allows one stderr capture at a time, so it is closed here even though its text is
    // not needed.
    testing::internal::GetCapturedStderr();
    const std::vector<std::string> expected = {
        "Script : src/test/commands.txt root/sleep: not a number in \"value\": \"1.5\"",
        "Script : src/test/commands.txt root/progress: not a number in \"value\": \"1e9\"",
        "Script : src/test/commands.txt root/sleep: a number out of range in \"value\": \"99999999999\"",
    };
    EXPECT_EQ(reports.lines(), expected);
}

TEST_F(CommandsTest, NamesTheGameDoesNotKnowAreReportedAtLoadAndDoNothingAtRunTime)
{
    // In the first case zz reads 0, so a becomes 0+1 = 1. In the last, the let of late comes
    // before its createInteger and has no effect; late is then created with 0, and a becomes 0+7+0
    // = 7. Nothing is reported there, because the load knows the names its own document creates.
    const struct {
        const char* text;
        std::vector<std::string> reports;
        // a after one run, from 10.
        int32_t a;
    } cases[] = {
        {"let{ name zz; value 1; } increase{ name zz; value 2; } let{ name a; value int(zz)+1; }",
         {"root/let: undeclared variable \"zz\"", "root/increase: undeclared variable \"zz\"",
          "root/let: undeclared variable \"zz\""},
         1},
        {"progress{ value 3; } increase{ name a; value 1; }", {"root/progress: undeclared variable \"progress\""},
         11},
        {"let{ name a; value func(nothing)+tool(木の盾)+totalTool(木の盾)+2; }",
         {"root/let: unknown function \"nothing\"", "root/let: unknown tool \"木の盾\"",
          "root/let: unknown tool \"木の盾\""},
         2},
        {"if{ int(zz)=0{ if{ int(yy); } let{ name a; value 3; } } }",
         {"root/if: undeclared variable \"zz\"", "root/if/int(zz)=0/if: undeclared variable \"yy\""}, 3},
        // Known names, and an integer the same document creates, before or
        // after its first use.
        {"let{ name late; value 4; } createInteger{ name late; } let{ name a; value int(late)+func(seven)+tool(薬草); }",
         {},
         7},
    };
    for (const auto& c : cases) {
        mGamePointer = std::make_unique<FakeGame>();
        // Without this integer the progress command has nothing to add to, which is what the
        // second case needs.
        game().variables().removeInteger("progress");
        game().variables().integer("a") = 10;
        Script script;
        ScriptLoad::Collector reports;
        testing::internal::CaptureStderr();
        load(script, c.text);
        const std::string log = testing::internal::GetCapturedStderr();
        std::vector<std::string> expected;
        for (const std::string& report : c.reports) {
            expected.push_back("Script : src/test/commands.txt " + report);
        }
        EXPECT_EQ(reports.lines(), expected) << c.text;
        // The log has each line too (its text as the log writes names).
        size_t logged = 0;
        // Each search starts one byte after the last hit, so every prefix counts once. Only the
        // number of lines is compared here, their text having been checked through the collector.
        for (size_t at = log.find("Script : "); at != std::string::npos; at = log.find("Script : ", at + 1)) {
            ++logged;
        }
        EXPECT_EQ(logged, expected.size()) << log;
        EXPECT_EQ(script.run(game()), Script::kFinished) << c.text;
        EXPECT_EQ(game().variables().integerValue("a"), c.a) << c.text;
        // let and increase must not create the variable they fail to find.
        EXPECT_EQ(game().variables().findIntegerValue("zz"), nullptr) << c.text;
    }
}

// A checker counts what the load built: a keyword inside another command's
// element or a text is no command, a name that is no function no call.
TEST_F(CommandsTest, TheUseRecorderNotesTheCommandsAndFunctionsALoadMade)
{
    // Has to be alive during the load, since it notes what the load makes; the script is never run
    // in this test.
    ScriptLoad::UseRecorder uses;
    Script script;
    // The sleep here is a flag's name, and the let inside flagOn is not built, so its turn() is
    // missing from the functions as well. The unknown leap is left out, while the run in the else
    // branch is noted although no branch is ever chosen.
    load(script, "if{ flag(done)&rnd(2){ let{ name a; value int(a)+nothing(1); } } else{ run{ src/test/more.txt; } } } "
                 "flagOn{ name sleep; let{ name a; value turn(); } } progress{ value 1; } leap{ } end{ }");
    EXPECT_EQ(uses.commands(), (std::set<std::string>{"end", "flagOn", "if", "let", "progress", "run"}));
    EXPECT_EQ(uses.functions(), (std::set<std::string>{"flag", "int", "rnd"}));
    EXPECT_EQ(uses.runFiles(), std::vector<std::string>{"src/test/more.txt"});
}

} // namespace
