/*
 * Turns script elements into commands that act on the field site. registerFieldCommands ties each
 * keyword to a factory; the constructors read the attributes once, checking numbers against the
 * tables below and reporting bad data while the script loads. Later execute finds the site through
 * the play state and applies the stored values. Each execute here answers kNext whatever happened,
 * so a missing site, symbol or cell only costs that command its effect. Run-time complaints go
 * through logOnce.
 */
#include "field/site/FieldCommands.h"

#include "database/Container.h"
#include "database/LinkTable.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "field/site/MotionCommand.h"
#include "flow/commands/StageCommands.h"
#include "flow/destination/SiteVariables.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/files/NpFile.h"
#include "picture/instance/Instance.h"
#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"
#include "script/ScriptLog.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives every command type the same factory signature. The play state is ignored here because a
// command asks for it anew in execute; the caller receives the new object.
template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

// Symbols and doors take their angle in quarter turns: 3 becomes 270 degrees and -1 becomes -90.
constexpr float kQuarterTurn = 90.0f;

// The parameter entries are looked up by index in Move's constructor. The first two admit the
// whole int range because the same slot may hold a cell's number, for which the limit of an offset
// would be wrong.
constexpr Nml::NumberDeclaration kStepNumbers[] = {
    {"time", 0, 0, INT32_MAX, 0, "frames a step or wait takes"},
    // Below 0 as at 0: the step is not queued.
    {"number", 0, 0, Script::Move::Step::kMaxRepetitions, 1, "times a step is queued, each time the script runs"},
    // For a move or a hop no more than MotionCommand::kLongestStep either
    // way, which the reader checks after.
    {"parameter", 0, INT32_MIN, INT32_MAX, 0, "a step's offset across (move, hop) or a cell's number (go, jump)",
     true},
    {"parameter", 1, INT32_MIN, INT32_MAX, 0, "a step's offset down (move, hop)", true},
    {"parameter", 2, INT32_MIN, INT32_MAX, 0, "a value carried along"},
    {"parameter", 3, INT32_MIN, INT32_MAX, 0, "a value carried along"},
};
const CommandNumbers kStepTable("move.command", kStepNumbers);

constexpr Nml::NumberDeclaration kAngleNumbers[] = {
    {"value", 0, -FieldSite::kAngleSteps, FieldSite::kAngleSteps, 0, "the camera's steps of 30 degrees, a turn either way"},
};
const CommandNumbers kAngleTable("setAngle", kAngleNumbers);

// Up to looking straight down on the field, or straight up from below it.
constexpr Nml::NumberDeclaration kPitchNumbers[] = {
    {"value", 0, -90, 90, 0, "the field camera's pitch in degrees"},
};
const CommandNumbers kPitchTable("setVerticalAngle", kPitchNumbers);

constexpr Nml::NumberDeclaration kFixNumbers[] = {
    {"value", 0, 0, 1, 0, "whether the camera's turning buttons are held"},
};
const CommandNumbers kFixTable("fixAngle", kFixNumbers);

// A cell is found by the number it carries, which the map's own reader
// bounds; a number no cell carries makes nothing.
constexpr Nml::NumberDeclaration kSymbolNumbers[] = {
    {"position", 0, 0, INT32_MAX, 0, "the number of the cell a symbol is made on", true},
    {"angle", 0, -4, 4, 0, "the quarter turns a symbol faces, a turn either way"},
};
const CommandNumbers kSymbolTable("createSymbol", kSymbolNumbers);

constexpr Nml::NumberDeclaration kDoorNumbers[] = {
    {"position", 0, 0, INT32_MAX, 0, "the number of the cell a door is made on", true},
    {"angle", 0, -4, 4, 0, "the quarter turns a door faces, a turn either way"},
};
const CommandNumbers kDoorTable("createDoor", kDoorNumbers);

// A script's chest is read as the container list's entries are.
const CommandNumbers kContainerTable("createContainer", Database::Container::numbers());

constexpr Nml::NumberDeclaration kRotateNumbers[] = {
    {"value", 0, -360, 360, 0, "a symbol's yaw in degrees, a turn either way"},
};
const CommandNumbers kRotateTable("rotateSymbol", kRotateNumbers);

constexpr Nml::NumberDeclaration kMapChangeNumbers[] = {
    {"position", 0, 0, INT32_MAX, 0, "the number of the cell the party arrives on", true},
};
const CommandNumbers kMapChangeTable("changeMap", kMapChangeNumbers);

// Writes to out only when the attribute has text; otherwise out stays as constructed. The commands
// therefore test such a text for null before they use it.
void readText(String& out, const Nml::Element& element, const char* key)
{
    if (const char* text = ScriptLoad::requiredText(element, key)) {
        out.assign(text);
    }
}

// A number the command cannot do without: missing, it is reported and
// reads as its fallback.
int32_t readInt(const Nml::Element& element, const CommandNumbers& table, const char* key)
{
    // Presence is tested first, so declaredInt only sees an attribute that is there and a missing
    // one is reported by requiredText.
    return ScriptLoad::requiredText(element, key) ? ScriptLoad::declaredInt(element, table.at(key))
                                                  : table.at(key).fallback;
}

} // namespace

// The constructors here repeat the keyword for their log lines, so a renamed command has to change
// in both places.
void registerFieldCommands()
{
    Script::registerCommand("changeScene", make<Script::ChangeScene>);
    Script::registerCommand("fixSceneLevel", make<Script::FixSceneLevel>);
    Script::registerCommand("setAngle", make<Script::SetAngle>);
    Script::registerCommand("setVerticalAngle", make<Script::SetVerticalAngle>);
    Script::registerCommand("fixAngle", make<Script::FixAngle>);
    Script::registerCommand("createSymbol", make<Script::CreateSymbol>);
    Script::registerCommand("destroySymbol", make<Script::DestroySymbol>);
    Script::registerCommand("move", make<Script::Move>);
    Script::registerCommand("createContainer", make<Script::CreateContainer>);
    Script::registerCommand("createDoor", make<Script::CreateDoor>);
    Script::registerCommand("openSymbol", make<Script::OpenSymbol>);
    Script::registerCommand("changeSymbol", make<Script::ChangeSymbol>);
    Script::registerCommand("aimSymbol", make<Script::AimSymbol>);
    Script::registerCommand("rotateSymbol", make<Script::RotateSymbol>);
    Script::registerCommand("targetSymbol", make<Script::TargetSymbol>);
    Script::registerCommand("changeMap", make<Script::ChangeMap>);
}

// One flag covers all problems of a command object, so a script that runs again and again does not
// fill the log. It also means that after a line about a missing site, the same object stays silent
// about a missing symbol.
void FieldCommand::logOnce(const char* problem, const char* name)
{
    if (mLogged) {
        return;
    }
    mLogged = true;
    ScriptLog::line("Script : ", mKeyword, ": ", problem, name);
}

// A state without an owner and an owner without a site end alike: one log line and null, which the
// callers have to test.
FieldSite* FieldCommand::site(ScriptHost::PlayState& state)
{
    ::PlayState* owner = state.owner();
    PlayModes::FieldSite* site = owner ? owner->site() : nullptr;
    if (!site) {
        logOnce("no field site", nullptr);
        return nullptr;
    }
    // The cast is unchecked: it holds only as long as the site kept by the play state really is a
    // FieldSite of the global namespace.
    return static_cast<FieldSite*>(site);
}

// A null name counts as a name no symbol bears: the site is not searched, and the log line ends in
// an empty name.
FieldSymbol* FieldCommand::symbol(FieldSite& site, const char* name)
{
    FieldSymbol* symbol = name ? site.findSymbol(name) : nullptr;
    if (!symbol) {
        logOnce("no symbol named ", name ? name : "");
    }
    return symbol;
}

FieldSymbolCommand::FieldSymbolCommand(const char* keyword, const Nml::Element& element) : FieldCommand(keyword)
{
    readText(mName, element, "name");
}

// Null stands for no site, no name or no such symbol. The helpers have dealt with the logging by
// then, so callers just skip their work.
FieldSymbol* FieldSymbolCommand::namedSymbol(ScriptHost::PlayState& state)
{
    FieldSite* field = site(state);
    return field ? symbol(*field, name()) : nullptr;
}

// A name the site table lacks opens nothing, on purpose, rather than the
// destination choice: a misspelt site must not hand the player a free choice.
Script::ChangeScene::ChangeScene(const Nml::Element& element)
    : FieldCommand("changeScene"), mSite(StageCommands::readSite(element, false)),
      mChoose(!element.findAttribute("name"))
{
}

int32_t Script::ChangeScene::execute(ScriptHost::PlayState& state)
{
    FieldSite* field = site(state);
    if (!field) {
        return kNext;
    }
    // A site that was found comes first. After an unknown name both members are unset, and the
    // command passes without effect.
    if (mSite) {
        field->enterSite(*mSite);
    } else if (mChoose) {
        field->requestDestinationChoice();
    }
    return kNext;
}

// Copies the progress variable into the level of the current site and marks that level as fixed.
// Both variables are looked up before either is written, so a site that declares only one of them
// is left unchanged.
int32_t Script::FixSceneLevel::execute(ScriptHost::PlayState& state)
{
    FieldSite* field = site(state);
    const Database::Site* record = field ? field->siteRecord() : nullptr;
    if (!record) {
        // A missing field has been handled by site; this line is for a field that has no site
        // record.
        if (field) {
            logOnce("no site loaded", nullptr);
        }
        return kNext;
    }
    VariableStore& variables = state.variables();
    int32_t* level = SiteVariables::find(variables, *record, SiteVariables::kLevel);
    int32_t* fixed = SiteVariables::find(variables, *record, SiteVariables::kFixed);
    if (!level || !fixed) {
        logOnce("no level variables declared for ", record->name.text());
        return kNext;
    }
    *level = variables.integerValue("progress");
    *fixed = 1;
    return kNext;
}

Script::SetAngle::SetAngle(const Nml::Element& element) : FieldCommand("setAngle")
{
    mValue = readInt(element, kAngleTable, "value");
}

int32_t Script::SetAngle::execute(ScriptHost::PlayState& state)
{
    if (FieldSite* field = site(state)) {
        // Passed on in steps, not degrees: 3 stands for 90 degrees, whereas setVerticalAngle takes
        // its degrees directly.
        field->setAngle(mValue);
    }
    return kNext;
}

Script::SetVerticalAngle::SetVerticalAngle(const Nml::Element& element)
    : FieldCommand("setVerticalAngle"), mValue(readInt(element, kPitchTable, "value"))
{
}

int32_t Script::SetVerticalAngle::execute(ScriptHost::PlayState& state)
{
    if (FieldSite* field = site(state)) {
        field->setVerticalAngle(mValue);
    }
    return kNext;
}

Script::FixAngle::FixAngle(const Nml::Element& element)
    : FieldCommand("fixAngle")
{
    // Without the attribute mValue keeps its default, and execute still applies it.
    if (ScriptLoad::requiredText(element, "value")) {
        mValue = ScriptLoad::declaredSwitch(element, kFixTable.at("value"));
    }
}

int32_t Script::FixAngle::execute(ScriptHost::PlayState& state)
{
    if (FieldSite* field = site(state)) {
        field->setFixAngle(mValue);
    }
    return kNext;
}

Script::CreateSymbol::CreateSymbol(const Nml::Element& element) : FieldSymbolCommand("createSymbol", element)
{
    const Nml::Attribute* type = element.findAttribute("type");
    // Without a type the symbol's own name serves as one: a symbol named "chest" with no type is
    // made from the type "chest".
    mType.assign(type && type->value(0) ? type->value(0) : name());
    mPosition = readInt(element, kSymbolTable, "position");
    mAngle = readInt(element, kSymbolTable, "angle");
}

int32_t Script::CreateSymbol::execute(ScriptHost::PlayState& state)
{
    FieldSite* field = site(state);
    // The last condition does the work itself, and its null result means that no cell has the
    // number. A symbol without a name is not attempted, and execute adds no line, since the
    // constructor has reported it.
    if (field && name() &&
        !field->createSymbolAt(name(), mType.text(), mPosition, static_cast<float>(mAngle) * kQuarterTurn)) {
        logOnce("no cell carries the position of ", name());
    }
    return kNext;
}

Script::DestroySymbol::DestroySymbol(const Nml::Element& element) : FieldSymbolCommand("destroySymbol", element)
{
}

int32_t Script::DestroySymbol::execute(ScriptHost::PlayState& state)
{
    // The symbol is not looked up first, so this command logs nothing about a name that no symbol
    // bears.
    if (FieldSite* field = site(state); field && name()) {
        field->destroySymbol(name());
    }
    return kNext;
}

Script::Move::Move(const Nml::Element& element) : FieldSymbolCommand("move", element)
{
    // Sized before the loop, so that each child can be read straight into the step of the same
    // index.
    mSteps.setSize(element.childCount("command"));
    for (int32_t i = 0; i < mSteps.count(); ++i) {
        const Nml::Element& command = *element.findChild("command", i);
        Step& step = *mSteps.element(i);
        readText(step.name, command, "name");
        if (ScriptLoad::requiredText(command, "time")) {
            step.time = ScriptLoad::declaredInt(command, kStepTable.at("time"));
        }
        // Unlike time, number may be left out without a report: the table's fallback of 1 queues
        // the step once.
        step.number = ScriptLoad::declaredInt(command, kStepTable.at("number"));
        if (const Nml::Attribute* parameter = command.findAttribute("parameter")) {
            if (parameter->valueCount() > Step::kParameters) {
                ScriptLoad::report(command, "only four parameters are used of", "parameter");
            }
            // Stops at four or at the values given, whichever is fewer. Two values set parameters
            // 0 and 1 and leave the others at their defaults; of six values the last two are
            // dropped after the report.
            for (int32_t p = 0; p < Step::kParameters && p < parameter->valueCount(); ++p) {
                step.parameters[p] = ScriptLoad::declaredInt(command, kStepTable.at("parameter", p));
            }
            // A longer step would carry the symbol off towards the int
            // range's end; it is cut to the longest.
            int32_t* offsets = step.parameters;
            if (!MotionCommand::stepsWithinReach(step.name.text(), offsets[0], offsets[1])) {
                ScriptLoad::report(command, "a step is cut to 2 cells either way in", "parameter");
                // Only the first two parameters are offsets. Each is cut on its own and keeps its
                // sign, while the two carried values stay as read.
                for (int32_t p = 0; p < 2; ++p) {
                    offsets[p] = std::clamp(offsets[p], -MotionCommand::kLongestStep, MotionCommand::kLongestStep);
                }
            }
        }
    }
}

// Only queues the steps on the symbol, in script order. A step with number 3 is added three times
// in a row before the next one is looked at. Nothing is cleared first, so running the script again
// adds the whole list once more.
int32_t Script::Move::execute(ScriptHost::PlayState& state)
{
    FieldSymbol* mover = namedSymbol(state);
    if (!mover) {
        return kNext;
    }
    for (int32_t i = 0; i < mSteps.count(); ++i) {
        const Step& step = *mSteps.element(i);
        // A step whose name was missing is passed over, and the ones after it are still queued.
        if (!step.name.text()) {
            continue;
        }
        for (int32_t n = 0; n < step.number; ++n) {
            mover->addCommand(step.name.text(), step.time, step.parameters[0], step.parameters[1], step.parameters[2],
                              step.parameters[3]);
        }
    }
    return kNext;
}

Script::CreateContainer::CreateContainer(const Nml::Element& element) : FieldCommand("createContainer")
{
    // The reader stops the game on a missing position or a number past its
    // range; a script is told of each instead, and makes no chest.
    bool within = ScriptLoad::requiredText(element, "position") != nullptr;
    for (const Nml::NumberDeclaration& number : Database::Container::numbers()) {
        // The call stands to the left of within so that it runs for each number even after a
        // failure. With the operands swapped, the first bad number would hide the reports on the
        // later ones.
        within = ScriptLoad::declaredWithin(element, number).has_value() && within;
    }
    if (within) {
        mContainer.read(element);
        mComplete = true;
    }
}

int32_t Script::CreateContainer::execute(ScriptHost::PlayState& state)
{
    if (FieldSite* field = site(state); field && mComplete) {
        // The site gets a pointer to the record inside this command, the same one each time the
        // script runs.
        field->addContainer(&mContainer);
    }
    return kNext;
}

// The big attribute counts by its presence alone, so big="0" makes a big door as well. A missing
// angle or position is reported and read as the table's fallback.
Script::CreateDoor::CreateDoor(const Nml::Element& element)
    : FieldCommand("createDoor"), mAngle(readInt(element, kDoorTable, "angle")),
      mPosition(readInt(element, kDoorTable, "position")),
      mBig(element.findAttribute("big") != nullptr)
{
    // An empty key names no tool; a missing one is reported, and the door
    // has no key either.
    if (const Nml::Attribute* key = element.findAttribute("key")) {
        mKey = ScriptLoad::findTool(element, key->value(0));
    } else {
        ScriptLoad::report(element, "missing attribute", "key");
    }
}

int32_t Script::CreateDoor::execute(ScriptHost::PlayState& state)
{
    FieldSite* field = site(state);
    if (!field) {
        return kNext;
    }
    // The door is named after its cell: position 12 gives "door12", the name by which other
    // commands can reach it. The longest possible name, "door2147483647", has 14 characters.
    String name(16);
    name.assign("door");
    name.appendInt(mPosition);
    FieldSymbol* door =
        field->createSymbolAt(name.text(), mBig ? kBigType : kType, mPosition, static_cast<float>(mAngle) * kQuarterTurn);
    if (door) {
        door->setKey(mKey);
    } else {
        logOnce("no cell carries the position of ", name.text());
    }
    return kNext;
}

Script::OpenSymbol::OpenSymbol(const Nml::Element& element) : FieldSymbolCommand("openSymbol", element)
{
}

int32_t Script::OpenSymbol::execute(ScriptHost::PlayState& state)
{
    // Searches the site directly, since namedSymbol would log a symbol that is not there.
    FieldSite* field = site(state);
    // Opening what is not there is the command's ordinary case: no line.
    if (FieldSymbol* target = field && name() ? field->findSymbol(name()) : nullptr) {
        target->open();
    }
    return kNext;
}

Script::ChangeSymbol::ChangeSymbol(const Nml::Element& element) : FieldSymbolCommand("changeSymbol", element)
{
    readText(mType, element, "type");
}

int32_t Script::ChangeSymbol::execute(ScriptHost::PlayState& state)
{
    FieldSymbol* target = namedSymbol(state);
    if (target && mType.text()) {
        // The symbol goes to the stand model of the new type, whichever model it showed before.
        target->setModel(mType.text(), FieldSymbol::kStandModel);
    }
    return kNext;
}

Script::AimSymbol::AimSymbol(const Nml::Element& element) : FieldSymbolCommand("aimSymbol", element)
{
    readText(mTarget, element, "target");
}

int32_t Script::AimSymbol::execute(ScriptHost::PlayState& state)
{
    FieldSymbol* mover = namedSymbol(state);
    // The target is sought on the mover's own site, and only once the mover is found, so a missing
    // mover is not followed by a search for the target.
    FieldSymbol* target = mover ? symbol(*mover->site(), mTarget.text()) : nullptr;
    if (target) {
        mover->turnToward(*target);
    }
    return kNext;
}

Script::RotateSymbol::RotateSymbol(const Nml::Element& element) : FieldSymbolCommand("rotateSymbol", element)
{
    if (ScriptLoad::requiredText(element, "value")) {
        mValue = ScriptLoad::declaredFloat(element, kRotateTable.at("value"));
    }
}

int32_t Script::RotateSymbol::execute(ScriptHost::PlayState& state)
{
    FieldSymbol* target = namedSymbol(state);
    if (target && target->instance()) {
        // Sets the yaw outright instead of adding to it: running a rotation of 90 twice leaves the
        // symbol at 90, not 180. A symbol without an instance has nothing to turn and is skipped.
        target->instance()->rotation.z.setValue(mValue);
    }
    return kNext;
}

Script::TargetSymbol::TargetSymbol(const Nml::Element& element) : FieldSymbolCommand("targetSymbol", element)
{
}

int32_t Script::TargetSymbol::execute(ScriptHost::PlayState& state)
{
    // A name no symbol bears gives the player back the camera.
    if (FieldSite* field = site(state)) {
        // A command without a name takes the same path as an unknown name and passes null. Neither
        // is logged here.
        field->setCameraTarget(name() ? field->findSymbol(name()) : nullptr);
    }
    return kNext;
}

Script::ChangeMap::ChangeMap(const Nml::Element& element) : FieldCommand("changeMap")
{
    readText(mFile, element, "file");
    mPosition = readInt(element, kMapChangeTable, "position");
    if (mFile.text()) {
        // Checked while the script loads, so a misspelt map is reported then and not when the
        // script reaches the command. mKnown keeps the answer, and execute asks for no change to a
        // map that was not found.
        mKnown = FieldSite::mapExists(mFile.text());
        if (!mKnown) {
            ScriptLoad::report(element, "no such map", mFile.text());
        }
    }
}

int32_t Script::ChangeMap::execute(ScriptHost::PlayState& state)
{
    if (FieldSite* field = site(state); field && mKnown) {
        // The current site's record goes along with the request, so the command itself names only
        // a new map file and the cell to arrive on.
        field->requestMapChange(field->siteRecord(), mFile.text(), mPosition);
    }
    return kNext;
}
