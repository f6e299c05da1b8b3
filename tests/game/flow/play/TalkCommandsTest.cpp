/*
 * Plays talk, confirm, dialog, message and log scripts frame by frame with fed keys, and checks
 * the windows, the answers and the reports. A test loads its text with load(), then steps it with
 * frame() or runFrame(), which feed the keys, advance the game one step and run the script once.
 * Flags set by a flagOn behind the command under test show whether the script got past it. The
 * cases of a table share one play state, so what an earlier case left there has to be reset or
 * allowed for.
 */
#include "FakeDocuments.h"
#include "KeyFeed.h"
#include "PlayFixture.h"

#include "flow/commands/TalkCommands.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/Face.h"
#include "interface/talk/FaceManager.h"

#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPath = "src/test/talk.txt";
// アルト has a chara, which the talk window shows in place of the name; マリカ has none.
constexpr const char* kFaces = "face{ name アルト; chara 剣士アルト; } face{ name マリカ; }";
// Frames in which the faces settle and a short line has typed out.
constexpr int32_t kSettle = 20;
// The full-width space before a named speaker's text.
constexpr const char* kIndent = "\x81\x40";

// The sequence through which the expressions read the play state.
class OneGame : public ScriptHost::Sequence {
public:
    // The state is looked up at each call, so the answer is null until SetUp has filled it in.
    ScriptHost::PlayState* playState() override { return state ? &state->scriptHost() : nullptr; }
    int32_t count() const override { return 0; }
    void requestTitle() override {}
    PlayState* state = nullptr;
};

// The log stream writes the game's Shift-JIS text as UTF-8.
std::string logged(const std::string& text)
{
    return platform::cp932ToUtf8(text);
}

// The play state of a new game, with faces and the sequence through which
// the expressions read it.
class TalkCommandsTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // confirm and dialog leave their result in this integer, which answer() reads back.
        state->variables().addInteger("answer", false, false);
        // The face document is served before the face manager is made, so that the manager finds
        // アルト and マリカ.
        FakeDocuments::set("src/face/face.txt", kFaces);
        FaceManager::create();
        FlowCommands::registerTalkCommands();
        mGame.state = state.get();
        ScriptHost::setSequence(&mGame);
    }

    void TearDown() override
    {
        // The sequence goes first: it points to mGame, a member of this fixture, and must not be
        // reached once the test is over.
        ScriptHost::setSequence(nullptr);
        FaceManager::destroy();
        PlayFixture::TearDown();
    }

    // Loads the script text as the document kPath; what loading reported.
    std::string load(Script& script, const char* text)
    {
        FakeDocuments::set(kPath, text);
        testing::internal::CaptureStderr();
        script.loadFile(kPath, host());
        return testing::internal::GetCapturedStderr();
    }

    // One frame of a top-level script with these keys held (released
    // afterwards, which the next frame sees).
    int32_t frame(Script& script, std::vector<int> keys = {})
    {
        stepWith(keys);
        // runEvent also clears the talk window when the script ends, which the talk tests depend
        // on; runFrame calls run instead.
        return script.runEvent(host());
    }
    // One frame of a block on its own, the keys held in it.
    int32_t runFrame(Script& script, std::vector<int> keys = {})
    {
        stepWith(keys);
        return script.run(host());
    }

    static void stepWith(const std::vector<int>& keys)
    {
        // The list is static and so outlives a test: a key held in the last frame of one test is
        // released by the first step of the next. With {'X'} and then {}, the first frame sees X
        // go down and the second sees it go up.
        static std::vector<int> held;
        for (int key : held) {
            feedKey(key, false);
        }
        for (int key : keys) {
            feedKey(key, true);
        }
        held = keys;
        step();
    }

    ScriptHost::PlayState& host() { return state->scriptHost(); }
    TalkWindow& talk() { return state->talkWindow(); }
    int32_t answer() { return state->variables().integerValue("answer"); }
    bool flag(const char* name) { return state->variables().flag(name); }

private:
    OneGame mGame;
};

// A copy of a talk line in std::string, so that two lists of lines compare by their content and
// not by pointers.
struct Line {
    int32_t side;
    std::string speaker;
    std::string text;
    bool operator==(const Line& other) const
    {
        return side == other.side && speaker == other.speaker && text == other.text;
    }
};

std::string text(const String& s)
{
    // A String may hold no text, and a std::string must not be made from a null pointer.
    return s.text() ? s.text() : "";
}

TEST_F(TalkCommandsTest, TalkAttributesAreLinesOrSettings)
{
    struct Case {
        const char* script;
        std::vector<Line> lines;
        bool close;
        bool chara;
        // Expected in the load report; null: nothing reported.
        const char* report;
    };
    // An attribute called close or chara is a setting, and the others here are lines whose name is
    // the side. Without settings a talk does not close and shows faces. In \"0 アルト,やあ,元気？\" the
    // second comma leaves the line with an empty text, and the report quotes the part before it,
    // やあ.
    const Case cases[] = {
        {"talk{ 0 アルト,やあ; }", {{0, "アルト", "やあ"}}, false, true, nullptr},
        {"talk{ 1 マリカ; 0 アルト,やあ; }", {{1, "マリカ", ""}, {0, "アルト", "やあ"}}, false, true, nullptr},
        {"talk{ close 1; chara 0; 1 ,こんにちは; }", {{1, "", "こんにちは"}}, true, false, nullptr},
        {"talk{ close 0; chara 1; 0 アルト,やあ; }", {{0, "アルト", "やあ"}}, false, true, nullptr},
        {"talk{ 0 アルト,やあ,元気？; }", {{0, "アルト", ""}},
         false, true, "root/talk: talk text cut at a comma; the line shows nothing \"やあ\""},
        // The window takes any other side for the right one.
        {"talk{ 0 アルト,やあ; 2 マリカ,ん; }", {{0, "アルト", "やあ"}, {1, "マリカ", "ん"}},
         false, true, "root/talk: talk line names no face slot (0 or 1) \"2\""},
        {"talk{ 0 アルト,やあ; 1 マリカ; }", {{0, "アルト", "やあ"}, {1, "マリカ", ""}},
         false, true, "root/talk: talk ends with a line without text \"マリカ\""},
    };
    for (const Case& c : cases) {
        Script script;
        const std::string log = load(script, c.script);
        ASSERT_EQ(script.commandCount(), 1) << c.script;
        // The command belongs to the script, so the pointer holds only while this case's script
        // lives.
        const auto* command = dynamic_cast<const Script::Talk*>(script.command(0));
        ASSERT_NE(command, nullptr) << c.script;
        std::vector<Line> lines;
        for (int32_t i = 0; i < command->lineCount(); ++i) {
            const Script::Talk::Line& line = command->line(i);
            lines.push_back({line.side, text(line.speaker), text(line.text)});
        }
        EXPECT_EQ(lines, c.lines) << c.script;
        EXPECT_EQ(command->closes(), c.close) << c.script;
        EXPECT_EQ(command->showsFaces(), c.chara) << c.script;
        if (c.report) {
            // The expected report is converted too, because the captured log is UTF-8 while the
            // texts here are Shift-JIS.
            EXPECT_NE(log.find(logged(std::string("Script : ") + kPath + " " + c.report)), std::string::npos)
                << c.script << "\n" << log;
        } else {
            EXPECT_EQ(log, "") << c.script;
        }
    }
}

TEST_F(TalkCommandsTest, AFaceOnlyLineComesUpWithTheNextSpokenLineAndTheScriptWaitsForTheReader)
{
    Script script;
    // マリカ's line has no text and so nothing to read; her face waits for アルト's line, and both show
    // together.
    load(script, "talk{ 1 マリカ; 0 アルト,やあ; } flagOn{ name after; }");
    EXPECT_EQ(frame(script), Script::kRunning) << "the talk yields";
    EXPECT_EQ(frame(script), Script::kRunning);
    const FaceManager& faces = *FaceManager::instance();
    EXPECT_EQ(talk().faceSlot(1).face(), faces.find("マリカ")) << "the right face without a line of its own";
    EXPECT_EQ(talk().faceSlot(0).face(), faces.find("アルト"));
    EXPECT_EQ(text(talk().box().name()), "剣士アルト") << "a face shows its display name";
    EXPECT_EQ(text(talk().box().text()), std::string(kIndent) + "やあ");
    EXPECT_TRUE(talk().facesShown());

    // No key is fed here, so the line can type out fully and the press that follows finds it ready
    // to be read.
    for (int32_t i = 0; i < kSettle; ++i) {
        EXPECT_EQ(frame(script), Script::kRunning) << "nobody has read the line";
    }
    EXPECT_FALSE(flag("after"));
    // One press does it all within a frame: the talk ends, flagOn runs, and the end of the script
    // clears the window.
    EXPECT_EQ(frame(script, {'X'}), Script::kFinished) << "read: the script goes on and ends";
    EXPECT_TRUE(flag("after"));
    EXPECT_FALSE(talk().box().isVisible()) << "the end of the script clears the window";
}

TEST_F(TalkCommandsTest, CloseClearsTheWindowOnceReadOtherwiseTheLineStaysUntilCloseTalk)
{
    struct Case {
        const char* script;
        // Whether the box shows during the sleep after the talk was read.
        bool shownAfterReading;
        bool facesShown;
    };
    // The sleep keeps the script from ending in the frame of the press. Without it the end of the
    // script would clear the window, and the box would be hidden in every case, whatever close
    // says.
    const Case cases[] = {
        {"talk{ close 1; 0 アルト,やあ; } flagOn{ name read; } sleep{ value 30; }", false, true},
        {"talk{ 0 アルト,やあ; } flagOn{ name read; } sleep{ value 30; }", true, true},
        {"talk{ chara 0; 0 アルト,やあ; } flagOn{ name read; } sleep{ value 30; }", true, false},
        {"talk{ 0 アルト,やあ; } closeTalk{ } flagOn{ name read; } sleep{ value 30; }", false, true},
    };
    for (const Case& c : cases) {
        Script script;
        load(script, c.script);
        // The first frame queues the line and yields, and the second brings it up.
        frame(script);
        frame(script);
        EXPECT_TRUE(talk().box().isVisible()) << c.script;
        EXPECT_EQ(talk().facesShown(), c.facesShown) << c.script;
        for (int32_t i = 0; i < kSettle; ++i) {
            frame(script);
        }
        // An earlier case has set this flag on the same play state; cleared, it shows that this
        // case's talk was read.
        state->variables().flagOff("read");
        frame(script, {'X'});
        ASSERT_TRUE(flag("read")) << c.script << ": the talk was read";
        EXPECT_EQ(talk().box().isVisible(), c.shownAfterReading) << c.script;
    }
}

TEST_F(TalkCommandsTest, ConfirmAnswersZeroForYesAndOneForNoOrCancel)
{
    struct Case {
        const char* what;
        // One inner list for each frame, an empty one being a frame without keys.
        std::vector<std::vector<int>> presses;
        int32_t answer;
    };
    const Case cases[] = {
        {"はい", {{'X'}}, 0},
        {"いいえ", {{Key::kDown}, {}, {'X'}}, 1},
        {"cancel", {{'Z'}}, 1},
    };
    for (const Case& c : cases) {
        Script script;
        EXPECT_EQ(load(script, "confirm{ caption 行きますか？; } flagOn{ name after; }"), "");
        // 7 is neither answer, so a confirm that writes nothing cannot pass on the value an
        // earlier case left.
        state->variables().integer("answer") = 7;
        // The window takes no input until its delay is over, so the frames without keys outlast it
        // before the first press.
        for (int32_t i = 0; i < MenuWindow::kInputDelay + 2; ++i) {
            ASSERT_EQ(runFrame(script), Script::kRunning) << c.what;
        }
        const auto* command = dynamic_cast<const Script::Confirm*>(script.command(0));
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->isOpen());
        int32_t result = Script::kRunning;
        for (const std::vector<int>& keys : c.presses) {
            // Only the last frame's result is kept: the script may still run while the choice
            // moves, but must finish with the final key.
            result = runFrame(script, keys);
        }
        EXPECT_EQ(result, Script::kFinished) << c.what;
        EXPECT_EQ(answer(), c.answer) << c.what;
        EXPECT_TRUE(flag("after")) << c.what;
        EXPECT_FALSE(command->isOpen()) << c.what << ": the window goes with the answer";
        state->variables().flagOff("after");
    }
}

TEST_F(TalkCommandsTest, DialogOffersTheLinesWhoseConditionsHoldWhenItOpens)
{
    Script script;
    EXPECT_EQ(load(script, "dialog{ line 10,宿屋; line 20,武器屋,0; line 30,教会,int(progress)=0; other 1; }"
                           " flagOn{ name after; }"),
              "");
    const auto* dialog = dynamic_cast<const Script::Dialog*>(script.command(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lineCount(), 3);

    EXPECT_EQ(runFrame(script), Script::kRunning);
    ASSERT_TRUE(dialog->isOpen());
    std::vector<std::string> rows;
    for (int32_t i = 0; i < dialog->window()->widgetCount(); ++i) {
        // A row's widget carries the number of its dialog line as its id, which is also the answer
        // it gives.
        rows.push_back(std::to_string(dialog->window()->widget(i)->id));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"10", "30"})) << "the line whose condition is 0 is not offered";
    state->variables().integer("progress") = 5;
    for (int32_t i = 0; i < MenuWindow::kInputDelay; ++i) {
        runFrame(script);
    }
    EXPECT_EQ(runFrame(script, {'Z'}), Script::kRunning) << "cancel chooses nothing";
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(runFrame(script, {Key::kDown}), Script::kRunning);
    EXPECT_EQ(runFrame(script), Script::kRunning);
    EXPECT_EQ(runFrame(script, {'X'}), Script::kFinished) << "the window kept the line of its opening";
    EXPECT_EQ(answer(), 30);
    EXPECT_TRUE(flag("after"));
    EXPECT_FALSE(dialog->isOpen());

    // The finished script starts over from its first command when it is run again.
    EXPECT_EQ(runFrame(script), Script::kRunning) << "reached again, it opens afresh";
    EXPECT_EQ(dialog->window()->widgetCount(), 1) << "the condition is read again";
}

TEST_F(TalkCommandsTest, ADialogWithEveryLineHiddenAnswersMinusOneAtOnce)
{
    Script script;
    load(script, "dialog{ line 10,宿屋,0; line 20,武器屋,int(progress)>0; } flagOn{ name after; }");
    // The capture starts after the load, so the report found below comes from running the dialog,
    // when the conditions are read.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runFrame(script), Script::kFinished);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer(), Script::Dialog::kNoAnswer);
    EXPECT_TRUE(flag("after"));
    EXPECT_NE(log.find(std::string("Script : ") + kPath + " root/dialog: every dialog line is hidden; answer -1"),
              std::string::npos)
        << log;
}

TEST_F(TalkCommandsTest, AMessageYieldsAndTheTalkAfterItWaitsUntilItIsClosed)
{
    Script script;
    load(script, "message{ 扉が開いた！; } talk{ 0 アルト,行こう; }");
    EXPECT_EQ(frame(script), Script::kRunning);
    ASSERT_EQ(state->messageCount(), 1);
    EXPECT_STREQ(row(state->message(0), 0), "扉が開いた！");
    // The cursor already stands on the talk, which must still hold back while the message is open.
    EXPECT_EQ(script.cursor(), 1) << "the message yields the frame";
    int32_t frames = 0;
    while (state->messageCount() > 0 && frames < 20) {
        EXPECT_EQ(talk().pendingCount(), 0) << "no talk line is queued while the message shows";
        // X is held in the even frames and released in the odd ones, so that each is a fresh
        // press. The limit of 20 ends the loop if the message never closes.
        frame(script, frames % 2 ? std::vector<int>{} : std::vector<int>{'X'});
        ++frames;
    }
    EXPECT_EQ(state->messageCount(), 0) << "closed by the player";
    // The talk may take a few frames to start after the message has gone, and counts as started
    // when its line is queued or already shown.
    for (int32_t i = 0; i < 3 && talk().pendingCount() == 0 && !talk().box().isVisible(); ++i) {
        frame(script);
    }
    EXPECT_TRUE(talk().pendingCount() > 0 || talk().box().isVisible()) << "the talk follows";
}

TEST_F(TalkCommandsTest, LogAddsALineAndTextsADocumentOrASaveCannotHoldWholeAreReported)
{
    struct Case {
        const char* script;
        // The line the log gets, or the message shown.
        const char* text;
        const char* report;
    };
    // A space, a semicolon or a brace ends a text in the document, so only the part before it is
    // left. In the fourth case the brace makes 村に the head of a block, and the log command has no
    // text at all.
    const Case cases[] = {
        {"log{ 村に着いた; }", "村に着いた", nullptr},
        {"log{ 村に 着いた; }", "村に", "root/log: text cut at a space, ';' or brace after \"村に\""},
        {"log{ 村に;着いた; }", "村に", "root/log: text cut at a space, ';' or brace after \"村に\""},
        {"log{ 村に{着いた; } }", "", "root/log: no text \"log\""},
        {"log{ }", "", "root/log: no text \"log\""},
        {"message{ 扉が 開いた; }", "扉が", "root/message: text cut at a space, ';' or brace after \"扉が\""},
    };
    for (const Case& c : cases) {
        // The cases share one log, and the counts below expect the line of this case alone.
        state->log().clear();
        Script script;
        const std::string log = load(script, c.script);
        if (c.report) {
            EXPECT_NE(log.find(logged(std::string("Script : ") + kPath + " " + c.report)), std::string::npos)
                << c.script << "\n" << log;
        } else {
            EXPECT_EQ(log, "") << c.script;
        }
        // The first letter tells log from message: a log command finishes within the frame, while
        // a message yields it.
        EXPECT_EQ(frame(script), c.script[0] == 'l' ? Script::kFinished : Script::kRunning) << c.script;
        if (c.script[0] == 'l') {
            ASSERT_EQ(state->log().count(), c.text[0] ? 1 : 0) << c.script << ": an empty text adds no line";
            if (c.text[0]) {
                EXPECT_STREQ(state->log().line(0), c.text) << c.script;
            }
        } else {
            // Nothing in this loop closes a message, so the count of 1 relies on the table having
            // a single message case.
            ASSERT_EQ(state->messageCount(), 1) << c.script;
            EXPECT_STREQ(row(state->message(0), 0), c.text) << c.script;
        }
    }
}

} // namespace
