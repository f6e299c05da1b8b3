#pragma once

#include "script/Expression.h"
#include "script/Script.h"

#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <string>

class MenuWindow;
class YesNoWindow;

// The commands that speak to the player and ask for answers: the talk
// window's lines, the yes/no question, the list of choices, the message
// window and the play log. Answers are left in the integer "answer".
//
// Texts that a document cannot hold whole (a message or log text cut at a
// space, a talk text cut at a comma) or that a save cannot give back (a log
// line with a space, ';', a brace or a leading "//") are reported when the
// script loads, naming the document and the element.

// Queues its lines in the talk window and yields; the event runner then
// waits until the player has read them. Each attribute 0 or 1 is a line for
// that face slot: two values are the speaker and the text, any other count
// names only the speaker, whose face then changes without a line of its own.
// "close" clears the window once every line is read, "chara" 0 hides the
// faces.
class Script::Talk : public Script::Command {
public:
    struct Line {
        int32_t side = 0;
        String speaker;
        String text;
    };

    explicit Talk(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

    int32_t lineCount() const { return mLines.count(); }
    const Line& line(int32_t index) const { return *mLines.get(index); }
    bool closes() const { return mClose; }
    bool showsFaces() const { return mChara; }

private:
    List<Line> mLines;
    bool mClose = false;
    bool mChara = true;
};

// Empties the talk window: both faces, the line shown and the queue.
class Script::CloseTalk : public Script::Command {
public:
    explicit CloseTalk(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Asks "caption" with はい and いいえ and holds the script until the player
// answers: "answer" is 0 for yes, 1 for no or cancel.
class Script::Confirm : public Script::Command {
public:
    explicit Confirm(const Nml::Element& element);
    ~Confirm() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    bool isOpen() const { return mWindow.isSet(); }

private:
    AutoPtr<YesNoWindow> mWindow;
    String mCaption;
};

// Offers its "line" attributes (id, text, optional condition) and holds the
// script until one is decided; "answer" is its id. Conditions are evaluated
// when the window opens: a line whose condition is 0 then is not offered.
// When no line is offered the dialog answers -1 at once, as no input could
// leave an empty list.
class Script::Dialog : public Script::Command {
public:
    static constexpr int32_t kNoAnswer = -1;

    explicit Dialog(const Nml::Element& element);
    ~Dialog() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    bool isOpen() const { return mWindow.isSet(); }
    MenuWindow* window() const { return mWindow.get(); }
    int32_t lineCount() const { return mTexts.count(); }

private:
    // The rows of the lines whose conditions hold now; false when none does.
    bool open();

    AutoPtr<MenuWindow> mWindow;
    Array2D<String> mTexts;
    Array2D<int32_t> mIds;
    Array2D<AutoPtr<Expression>> mConditions;
    // Where the command stands, for the report of an empty dialog.
    std::string mOrigin;
};

// A command whose text is the name of the element's one attribute.
class ScriptTextCommand : public Script::Command {
public:
    const char* text() const { return mText.text() ? mText.text() : ""; }

protected:
    // A saved text must also read back whole as an attribute name.
    ScriptTextCommand(const Nml::Element& element, bool saved);

    String mText;
};

// Shows its text in a message window and yields; the event runner waits
// until the player closes it.
class Script::Message : public ScriptTextCommand {
public:
    explicit Message(const Nml::Element& element) : ScriptTextCommand(element, false) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Adds its text to the play log, which saves it.
class Script::Log : public ScriptTextCommand {
public:
    explicit Log(const Nml::Element& element) : ScriptTextCommand(element, true) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

namespace FlowCommands {

// talk, closeTalk, confirm, dialog, message and log.
void registerTalkCommands();

} // namespace FlowCommands
