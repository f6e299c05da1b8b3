#include "flow/commands/TalkCommands.h"

#include "flow/play/PlayState.h"
#include "interface/menu/MenuWindow.h"
#include "interface/menu/YesNoWindow.h"
#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"
#include "script/ScriptLog.h"

#include "database/variables/VariableStore.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "interface/gui/Palette.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cstring>

namespace {

constexpr const char* kAnswer = "answer";

constexpr Nml::NumberDeclaration kTalkNumbers[] = {
    {"close", 0, 0, 1, 0, "whether the window clears itself once the lines are read"},
    {"chara", 0, 0, 1, 1, "whether the faces show beside the lines"},
};
const CommandNumbers kTalkTable("talk", kTalkNumbers);

// An id is what the script compares the answer with: -1 is the answer of a
// dialog that offered nothing.
constexpr Nml::NumberDeclaration kDialogNumbers[] = {
    {"line", 0, 0, INT32_MAX, 0, "a choice's id, which the answer holds once it is chosen", true},
};
const CommandNumbers kDialogTable("dialog", kDialogNumbers);
constexpr int32_t kDialogFont = 2;

// The byte that the document reader would take for syntax, or 0. A save
// writes a log line as an attribute name, which ends at a space; ';' ends a
// statement and the braces an element anywhere in a document; "//" before a
// name opens a comment. Trail bytes of two-byte characters are skipped: the
// reader takes them whole.
char syntaxIn(const char* text, bool asName)
{
    if (!text) {
        return 0;
    }
    if (asName && text[0] == '/' && text[1] == '/') {
        return '/';
    }
    for (const char* p = text; *p; ++p) {
        if (Tarvik::isLeadByte(*p) && p[1]) {
            ++p;
        } else if (*p == ';' || *p == '{' || *p == '}' || (asName && *p == ' ')) {
            return *p;
        }
    }
    return 0;
}

bool isNumberedLine(const char* name)
{
    return name && (std::strcmp(name, "0") == 0 || std::strcmp(name, "1") == 0);
}

} // namespace

// Anything more than the one attribute is the rest of a text that the
// reader cut: at a space (the attribute's values), at ';' (more attributes)
// or at a brace (children).
ScriptTextCommand::ScriptTextCommand(const Nml::Element& element, bool saved)
{
    const Nml::Attribute* attribute = element.attribute(0);
    if (!attribute || !attribute->nameText() || !attribute->nameText()[0]) {
        ScriptLoad::report(element, "no text", element.nameText());
        return;
    }
    mText.assign(attribute->nameText());
    if (attribute->valueCount() > 0 || element.attributeCount() > 1 || element.childCount() > 0) {
        ScriptLoad::report(element, "text cut at a space, ';' or brace after", mText.text());
    } else if (saved && syntaxIn(mText.text(), true)) {
        ScriptLoad::report(element, "text holds a space, ';', brace or leading \"//\" that a save cuts",
                           mText.text());
    }
}

Script::Talk::Talk(const Nml::Element& element)
{
    for (int32_t i = 0, n = element.attributeCount(); i < n; ++i) {
        const Nml::Attribute& attribute = *element.attribute(i);
        const String& name = attribute.name();
        if (name.equals("close")) {
            mClose = ScriptLoad::declaredSwitch(element, &attribute, kTalkTable.at("close"));
            continue;
        }
        if (name.equals("chara")) {
            mChara = ScriptLoad::declaredSwitch(element, &attribute, kTalkTable.at("chara"));
            continue;
        }
        if (!isNumberedLine(name.text())) {
            // The window takes any other side for the right one.
            ScriptLoad::report(element, "talk line names no face slot (0 or 1)", name.text());
        }
        Line* line = mLines.addNew();
        line->side = name.equals("0") ? 0 : 1;
        if (attribute.valueCount() > 0) {
            line->speaker.assign(attribute.value(0));
        }
        if (attribute.valueCount() == 2) {
            line->text.assign(attribute.value(1));
        } else if (attribute.valueCount() > 2) {
            // A comma in the text split it: the line would only change a face.
            ScriptLoad::report(element, "talk text cut at a comma; the line shows nothing", attribute.value(1));
        }
        if (syntaxIn(line->speaker.text(), false) || syntaxIn(line->text.text(), false)) {
            ScriptLoad::report(element, "talk line holds ';' or a brace", line->text.text());
        }
    }
    if (mLines.count() > 0 && mLines.last()->text.length() == 0) {
        // Face-only lines are taken with the next spoken one; at the end
        // there is none and the face change waits for a later talk.
        ScriptLoad::report(element, "talk ends with a line without text", mLines.last()->speaker.text());
    }
}

int32_t Script::Talk::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner()) {
        TalkWindow& window = owner->talkWindow();
        for (int32_t i = 0, n = mLines.count(); i < n; ++i) {
            const Line& line = *mLines.get(i);
            window.say(line.side, line.speaker.text() ? line.speaker.text() : "", line.text.text());
        }
        window.setAutoClear(mClose);
        window.showFaces(mChara);
    }
    return kNextAndYield;
}

int32_t Script::CloseTalk::execute(ScriptHost::PlayState& state)
{
    state.talkWindow().clear();
    return kNext;
}

Script::Confirm::Confirm(const Nml::Element& element)
{
    if (const char* caption = ScriptLoad::requiredText(element, "caption")) {
        mCaption.assign(caption);
    }
}

Script::Confirm::~Confirm() = default;

int32_t Script::Confirm::execute(ScriptHost::PlayState& state)
{
    if (!mWindow.isSet()) {
        mWindow.reset(new YesNoWindow());
        mWindow->setQuestion(mCaption.text() ? mCaption.text() : "", nullptr, nullptr, true);
    }
    mWindow->draw(true, -1);
    const int32_t chosen = mWindow->select();
    if (chosen == 0) {
        return kWait;
    }
    state.variables().integer(kAnswer) = chosen - YesNoWindow::kYes;
    mWindow.reset();
    return kNext;
}

Script::Dialog::Dialog(const Nml::Element& element) : mOrigin(ScriptLoad::describe(element))
{
    const int32_t count = element.attributeCount("line");
    mTexts.setSize(count);
    mIds.setSize(count);
    mConditions.setSize(count);
    for (int32_t i = 0; i < count; ++i) {
        const Nml::Attribute& line = *element.findAttribute("line", i);
        *mIds.element(i) = ScriptLoad::declaredInt(element, &line, kDialogTable.at("line"));
        if (line.valueCount() < 2) {
            ScriptLoad::report(element, "dialog line without its text", line.value(0));
        } else {
            mTexts.element(i)->assign(line.value(1));
        }
        if (line.valueCount() > 2) {
            Expression* condition = new Expression();
            condition->compile(line.value(2), '\0');
            mConditions.element(i)->reset(condition);
        }
    }
}

Script::Dialog::~Dialog() = default;

bool Script::Dialog::open()
{
    mWindow.reset(new MenuWindow());
    bool any = false;
    for (int32_t i = 0, n = mTexts.count(); i < n; ++i) {
        const AutoPtr<Expression>& condition = *mConditions.element(i);
        if (condition.isSet() && condition->evaluate() == 0) {
            continue;
        }
        const String& text = *mTexts.element(i);
        mWindow->addItem(text.text() ? text.text() : "", *mIds.element(i), Palette::kWhite, kDialogFont);
        any = true;
    }
    mWindow->setCentre(0, 0);
    return any;
}

int32_t Script::Dialog::execute(ScriptHost::PlayState& state)
{
    if (!mWindow.isSet() && !open()) {
        mWindow.reset();
        ScriptLog::line("Script : ", mOrigin.c_str(), ": every dialog line is hidden; answer -1");
        state.variables().integer(kAnswer) = kNoAnswer;
        return kNext;
    }
    mWindow->draw(true, -1);
    if (mWindow->update() != MenuWindow::kDecided) {
        return kWait;
    }
    state.variables().integer(kAnswer) = mWindow->cursorId();
    mWindow.reset();
    return kNext;
}

int32_t Script::Message::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner()) {
        owner->showMessage(text());
    }
    return kNextAndYield;
}

int32_t Script::Log::execute(ScriptHost::PlayState& state)
{
    // An empty line would be saved as an attribute without a name.
    ::PlayState* owner = state.owner();
    if (owner && mText.length() > 0) {
        owner->log().add(text());
    }
    return kNext;
}

namespace {

template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

} // namespace

void FlowCommands::registerTalkCommands()
{
    Script::registerCommand("talk", make<Script::Talk>);
    Script::registerCommand("closeTalk", make<Script::CloseTalk>);
    Script::registerCommand("confirm", make<Script::Confirm>);
    Script::registerCommand("dialog", make<Script::Dialog>);
    Script::registerCommand("message", make<Script::Message>);
    Script::registerCommand("log", make<Script::Log>);
}
