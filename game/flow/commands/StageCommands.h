#pragma once

#include "database/Database.h"
#include "foundation/text/String.h"
#include "script/Script.h"

namespace Nml {
class Element;
}

// The script commands that stage a scene from the play state: the fade, the
// music, the sites the destination choice offers and the cut-scene models of
// the play state's scene set. None of them waits for what it starts: a
// script that wants to wait for a fade follows it with sleep. Without the
// game's play state behind the scripts (their own tests) those that act on
// it do nothing.

// Registers the makers of these commands with the scripts' command factory.
void registerStageCommands();

namespace StageCommands {

// The site that the element's "name" attribute names, looked up when the
// script loads. A name the site table lacks, and a missing name when one is
// required, are reported there with the document and the element; the
// result is then null.
const Database::Site* readSite(const Nml::Element& element, bool required);

} // namespace StageCommands

// Opens a site for the destination choice: its ".出現" integer becomes 1.
class Script::OpenScene : public Script::Command {
public:
    explicit OpenScene(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::Site* mSite;
};

// The screen fades back from black.
class Script::FadeIn : public Script::Command {
public:
    explicit FadeIn(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// The screen fades to black.
class Script::FadeOut : public Script::Command {
public:
    explicit FadeOut(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Plays the track of that name; outside a battle "BGM" remembers it, so the
// field plays it again when it resumes.
class Script::ChangeBGM : public Script::Command {
public:
    explicit ChangeBGM(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mName;
};

// Loads a picture document into a new container of the scene set that
// bears the name.
class Script::SceneAddContainer : public Script::Command {
public:
    explicit SceneAddContainer(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mName;
    String mPath;
};

// Places a model of a scene-set container under a name, playing from the
// current frame; a limit above 0 removes it once it has played that many
// frames. An unknown container or model places nothing (the scene set logs
// it).
class Script::SceneAddModel : public Script::Command {
public:
    explicit SceneAddModel(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mContainer;
    String mModel;
    String mName;
    float mLimit;
};

// Removes the first placed model of that name; nothing when there is none.
class Script::SceneDestroyModel : public Script::Command {
public:
    explicit SceneDestroyModel(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mName;
};
