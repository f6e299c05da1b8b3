/*
 * Turns script elements into commands that fade the screen, change the music, open sites and place
 * or remove scene models. Constructors copy the attributes and look up sites while the script
 * loads; execute passes the stored values to the play state, its variables or scene set, or the
 * picture manager. Every execute returns kNext, so a script runs on without waiting for the
 * effect. A scene container has to be added before a model can be placed from it.
 */
#include "flow/commands/StageCommands.h"

#include "database/Site.h"
#include "database/SiteTable.h"
#include "flow/destination/SiteVariables.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/manager/Manager.h"
#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"
#include "script/ScriptLog.h"

namespace {

// A placed model may play for as long as a script can run; below 0 it stays
// as at 0.
constexpr Nml::NumberDeclaration kModelNumbers[] = {
    {"limit", 0, 0, INT32_MAX, 0, "frames a placed model plays, 0 for as long as its script runs"},
};
// Built at program start; the declarations above are constexpr and so are ready before this
// constructor runs.
const CommandNumbers kModelTable("sceneAddModel", kModelNumbers);

// The play state is ignored at load; commands reach it through execute's argument.
template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

// A missing attribute leaves the string as it was, so a new member keeps its null text(), which
// several execute methods test before acting.
void readText(String& out, const Nml::Element& element, const char* key)
{
    if (const char* text = ScriptLoad::requiredText(element, key)) {
        out.assign(text);
    }
}

// Level 0 shows the picture fully and 255 is black. Without a picture manager the call does
// nothing.
void fadeTo(int32_t level)
{
    if (Picture::Manager* pictures = Picture::Manager::instance()) {
        pictures->fadeTo(level);
    }
}

} // namespace

void registerStageCommands()
{
    Script::registerCommand("openScene", make<Script::OpenScene>);
    Script::registerCommand("fadeIn", make<Script::FadeIn>);
    Script::registerCommand("fadeOut", make<Script::FadeOut>);
    Script::registerCommand("changeBGM", make<Script::ChangeBGM>);
    Script::registerCommand("sceneAddContainer", make<Script::SceneAddContainer>);
    Script::registerCommand("sceneAddModel", make<Script::SceneAddModel>);
    Script::registerCommand("sceneDestroyModel", make<Script::SceneDestroyModel>);
}

// A missing name is reported only when required is true, but a name that the site table lacks is
// reported in either case. Callers must be ready for null after both.
const Database::Site* StageCommands::readSite(const Nml::Element& element, bool required)
{
    const Nml::Attribute* attribute = element.findAttribute("name");
    const char* name = attribute ? attribute->value(0) : nullptr;
    if (!name) {
        if (required) {
            ScriptLoad::report(element, "missing attribute", "name");
        }
        return nullptr;
    }
    const Database::Site* site = Database::instance()->sites().find(name);
    if (!site) {
        ScriptLoad::report(element, "no such site", name);
    }
    return site;
}

Script::OpenScene::OpenScene(const Nml::Element& element) : mSite(StageCommands::readSite(element, true)) {}

int32_t Script::OpenScene::execute(ScriptHost::PlayState& state)
{
    // Null here means the load already reported the name, so the command passes quietly.
    if (!mSite) {
        return kNext;
    }
    // The find returns a pointer into the play state's variables, or null when the site's variable
    // was never declared. Nothing is created in that case: the log line names the variable and the
    // site stays closed.
    if (int32_t* opened = SiteVariables::find(state.variables(), *mSite, SiteVariables::kOpened)) {
        *opened = 1;
    } else {
        ScriptLog::line("Script : openScene: no variable declared for \"", mSite->name.text(), SiteVariables::kOpened,
                        "\"");
    }
    return kNext;
}

int32_t Script::FadeIn::execute(ScriptHost::PlayState&)
{
    fadeTo(0);
    return kNext;
}

int32_t Script::FadeOut::execute(ScriptHost::PlayState&)
{
    fadeTo(255);
    return kNext;
}

Script::ChangeBGM::ChangeBGM(const Nml::Element& element)
{
    readText(mName, element, "name");
    // Tells the loader which track the script will want; playing starts only in execute.
    ScriptLoad::noteTrack(mName.text());
}

int32_t Script::ChangeBGM::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner(); owner && mName.text()) {
        owner->playBgm(mName.text());
    }
    return kNext;
}

Script::SceneAddContainer::SceneAddContainer(const Nml::Element& element)
{
    readText(mName, element, "name");
    readText(mPath, element, "path");
    ScriptLoad::notePicture(mPath.text());
}

int32_t Script::SceneAddContainer::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner(); owner && mPath.text()) {
        // The path goes first and the name second, the reverse of the order in which the
        // constructor reads them. Both are strings, so a swap would still compile.
        owner->sceneSet().addContainer(mPath.text(), mName.text());
    }
    return kNext;
}

Script::SceneAddModel::SceneAddModel(const Nml::Element& element) : mLimit(0.0f)
{
    readText(mContainer, element, "container");
    readText(mName, element, "name");
    readText(mModel, element, "model");
    // The text serves only as a presence check; the number itself comes from the declaration in
    // kModelTable. Without the attribute mLimit stays 0, and the model plays for as long as its
    // script runs.
    if (ScriptLoad::requiredText(element, "limit")) {
        mLimit = ScriptLoad::declaredFloat(element, kModelTable.at("limit"));
    }
}

int32_t Script::SceneAddModel::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner()) {
        // The model comes before the placed name here. With a limit of 90 the model goes after 90
        // frames; otherwise sceneDestroyModel can remove it by that name.
        owner->sceneSet().addModelNow(mContainer.text(), mModel.text(), mName.text(), mLimit);
    }
    return kNext;
}

Script::SceneDestroyModel::SceneDestroyModel(const Nml::Element& element)
{
    readText(mName, element, "name");
}

int32_t Script::SceneDestroyModel::execute(ScriptHost::PlayState& state)
{
    if (::PlayState* owner = state.owner(); owner && mName.text()) {
        owner->sceneSet().removeModel(mName.text());
    }
    return kNext;
}
