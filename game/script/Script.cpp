#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"

Script::Script() : mCursor(-1) {}

Script::~Script()
{
    clear();
}

void Script::clear()
{
    mCursor = -1;
    for (int32_t i = 0, n = mCommands.count(); i < n; ++i) {
        delete *mCommands.element(i);
        *mCommands.element(i) = nullptr;
    }
    mCommands.clear();
}

int32_t Script::load(const Nml::Element& element, ScriptHost::PlayState& state)
{
    clear();
    ScriptLoad::BlockScope block(state);
    mCommands.setSize(element.childCount());
    // Nulls first, so that a clear after a failing constructor finds only
    // commands or nulls.
    for (int32_t i = 0; i < mCommands.count(); ++i) {
        *mCommands.element(i) = nullptr;
    }
    int32_t index = 0;
    for (PoolList<Nml::Element>::Iterator child(element.children()); !child.atEnd(); child.next()) {
        ScriptLoad::ElementScope at(*child.current());
        *mCommands.element(index++) = createCommand(*child.current(), state);
    }
    return mCommands.count();
}

void Script::replaceCommand(int32_t index, Command* command)
{
    if (index < 0 || index >= mCommands.count()) {
        delete command;
        return;
    }
    delete *mCommands.element(index);
    *mCommands.element(index) = command;
}

bool Script::loadFile(const char* path, ScriptHost::PlayState& state, Nml::Document* into)
{
    Nml::Document own;
    Nml::Document& document = into ? *into : own;
    document.load(path);
    ScriptLoad::DocumentScope scope(path);
    load(document.root(), state);
    // The document names its source only when the file was read.
    return document.sourceName() && document.sourceName()[0];
}

int32_t Script::run(ScriptHost::PlayState& state)
{
    if (mCursor < 0) {
        mCursor = 0;
    }
    for (;;) {
        Command* command = mCursor < mCommands.count() ? *mCommands.element(mCursor) : nullptr;
        if (!command) {
            mCursor = -1;
            return kFinished;
        }
        switch (command->execute(state)) {
        case kWait:
            return kRunning;
        case kNext:
            ++mCursor;
            break;
        case kEnd:
            mCursor = -1;
            return kEnded;
        case kNextAndYield:
            ++mCursor;
            return kRunning;
        default:
            // kLeaveBlock; no command answers anything else.
            mCursor = -1;
            return kFinished;
        }
    }
}

int32_t Script::runEvent(ScriptHost::PlayState& state)
{
    ScriptHost::Sequence* sequence = ScriptHost::sequence();
    ScriptHost::SceneSet& scene = state.sceneSet();
    ScriptHost::TalkWindow& talk = state.talkWindow();
    scene.draw(sequence ? sequence->count() : 0);
    talk.draw();
    if (!state.updateMessages()) {
        return kRunning;
    }
    if (ScriptHost::Battle* battle = state.battle()) {
        battle->aimCameraAt(talk.speakerName());
    }
    if (!talk.update()) {
        return kRunning;
    }
    if (mCursor < 0) {
        scene.clear();
        talk.clear();
    }
    const int32_t result = run(state);
    if (result != kRunning) {
        scene.clear();
        talk.clear();
    }
    return result;
}
