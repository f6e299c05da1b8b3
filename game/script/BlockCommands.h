#pragma once

#include "script/Expression.h"
#include "script/Script.h"

#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/text/String.h"

#include <string>

// The commands that give blocks their structure.

// Ends the whole script.
class Script::End : public Script::Command {
public:
    explicit End(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState&) override { return kEnd; }
};

// Leaves the innermost block: the enclosing "if" or "run" goes on after
// itself; at the top level the script finishes.
class Script::Break : public Script::Command {
public:
    explicit Break(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState&) override { return kLeaveBlock; }
};

// Branches, each a condition and a block. The branch taken is run to its end
// over as many frames as it needs, without evaluating the conditions again.
//
// Short form, one attribute: one branch of the element's own children; the
// condition is the value of "expression", or else the attribute's name
// (flag(open);). Long form, any other number of attributes: each child is a
// branch, its name the condition ("else" is always true), its children the
// block.
class Script::If : public Script::Command {
public:
    If(const Nml::Element& element, ScriptHost::PlayState& state);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    Array2D<Script> mBranches;
    Array2D<Expression> mConditions;
    Script* mTaken = nullptr;
};

// Runs the script file named by its one attribute, loaded the first time the
// command is reached and kept; a later run starts it again from its first
// command. A file that is already running (it runs itself, directly or
// through others) is not run again there: that run would never end.
class Script::Run : public Script::Command {
public:
    explicit Run(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

    const char* path() const { return mPath.text(); }
    bool isLoaded() const { return mBlock.isSet(); }

private:
    String mPath;
    // Where the command stands, for the report of a missing file.
    std::string mOrigin;
    AutoPtr<Script> mBlock;
    bool mRefusalReported = false;
};
