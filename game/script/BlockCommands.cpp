/*
 * Carries out the two script commands that hold other blocks: a choice among branches and the run
 * of another file. Both hand the frame to a nested Script, pass its result back, and keep it
 * between frames so that a long block resumes where it stopped. Conditions are compiled at load
 * time, while a run file is loaded when first reached. gRunning lists the files on the current
 * call path and keeps a file from running inside itself.
 */
#include "script/BlockCommands.h"

#include "script/ScriptLoad.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

#include <algorithm>
#include <vector>

namespace {

// The paths of the files being run, outermost first: a run command resumes
// its file inside the run of the files that hold it, so the path is the same
// in every frame.
std::vector<const String*> gRunning;

bool isRunning(const String& path)
{
    return std::any_of(gRunning.begin(), gRunning.end(), [&](const String* p) { return *p == path; });
}

} // namespace

Script::If::If(const Nml::Element& element, ScriptHost::PlayState& state)
{
    if (element.attributeCount() == 1) {
        const Nml::Attribute& attribute = *element.attribute(0);
        const char* condition = attribute.nameText();
        if (attribute.name() == "expression") {
            condition = ScriptLoad::requiredText(element, "expression");
        }
        mBranches.setSize(1);
        mConditions.setSize(1);
        mConditions.element(0)->compile(condition ? condition : "", '\0');
        mBranches.element(0)->load(element, state);
        return;
    }
    const int32_t count = element.childCount();
    mBranches.setSize(count);
    mConditions.setSize(count);
    int32_t i = 0;
    for (PoolList<Nml::Element>::Iterator child(element.children()); !child.atEnd(); child.next(), ++i) {
        // "else" is compiled as the constant 1. Branches are tried in document order, so any that
        // follow an "else" are never taken.
        const char* condition = child.current()->name() == "else" ? "1" : child.current()->nameText();
        mConditions.element(i)->compile(condition ? condition : "", '\0');
        mBranches.element(i)->load(*child.current(), state);
    }
}

int32_t Script::If::execute(ScriptHost::PlayState& state)
{
    if (!mTaken) {
        for (int32_t i = 0, n = mBranches.count(); i < n; ++i) {
            if (mConditions.element(i)->evaluate() != 0) {
                mTaken = mBranches.element(i);
                break;
            }
        }
        if (!mTaken) {
            return kNext;
        }
    }
    Script* taken = mTaken;
    const int32_t result = taken->run(state);
    // A negative cursor means the block has finished; forgetting the branch makes the next
    // execution evaluate the conditions afresh.
    if (taken->cursor() < 0) {
        mTaken = nullptr;
    }
    return result;
}

Script::Run::Run(const Nml::Element& element) : mOrigin(ScriptLoad::describe(element))
{
    const Nml::Attribute* file = element.attribute(0);
    if (!file || !file->nameText() || !file->nameText()[0]) {
        ScriptLoad::report(element, "missing attribute", "script file");
        return;
    }
    mPath.assign(file->nameText());
    ScriptLoad::noteRunFile(mPath.text());
}

int32_t Script::Run::execute(ScriptHost::PlayState& state)
{
    if (!mPath.text() || !mPath.text()[0]) {
        return kNext;
    }
    if (isRunning(mPath)) {
        if (!mRefusalReported) {
            mRefusalReported = true;
            ScriptLoad::report(mOrigin, "skipped the run of a file already running", mPath.text());
        }
        return kNext;
    }
    if (!mBlock.isSet()) {
        mBlock.reset(new Script());
        // The block stays set after a failed load, so the file is neither tried nor reported again
        // by this command.
        if (!mBlock->loadFile(mPath.text(), state)) {
            ScriptLoad::report(mOrigin, "missing script file", mPath.text());
        }
    }
    // Listed only while the nested script runs, so two commands may run the same file one after
    // the other.
    gRunning.push_back(&mPath);
    const int32_t result = mBlock->run(state);
    gRunning.pop_back();
    return result;
}
