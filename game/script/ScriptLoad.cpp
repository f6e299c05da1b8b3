#include "script/ScriptLoad.h"

#include "script/ScriptHost.h"
#include "script/ScriptLog.h"

#include "database/Database.h"
#include "database/FunctionTable.h"
#include "database/ToolTable.h"
#include "database/values/DataContext.h"
#include "database/variables/VariableStore.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"

#include <set>
#include <type_traits>

namespace {

std::string gDocument;
// The log lines of the document in scope; outside any, every line is written.
LineBound gLines;
int32_t gScopes = 0;
const Nml::Element* gElement = nullptr;
ScriptLoad::Collector* gCollector = nullptr;
ScriptLoad::UseRecorder* gRecorder = nullptr;

struct Use {
    ScriptLoad::Name kind;
    std::string where;
    std::string name;
};

// The load that the outermost block scope runs.
struct Load {
    ScriptHost::PlayState* state = nullptr;
    std::vector<Use> uses;
    std::set<std::string> createdIntegers;
};

Load gLoad;

std::string pathOf(const Nml::Element& element)
{
    std::string path = element.nameText() ? element.nameText() : "";
    for (const Nml::Element* e = element.parent(); e; e = e->parent()) {
        path = std::string(e->nameText() ? e->nameText() : "") + "/" + path;
    }
    return path;
}

void emit(const std::string& line)
{
    if (gScopes == 0 || gLines.admit()) {
        ScriptLog::line(line.c_str());
    }
    if (gCollector) {
        gCollector->add(line);
    }
}

// Why the name is unknown to the game, or null when it is known.
const char* problemOf(const Use& use, const Load& load)
{
    Database* database = Database::instance();
    switch (use.kind) {
    case ScriptLoad::Name::kInteger:
        if (load.createdIntegers.count(use.name) || load.state->variables().findIntegerValue(use.name.c_str())) {
            return nullptr;
        }
        return "undeclared variable";
    case ScriptLoad::Name::kFunction:
        return (!database || database->functions().find(use.name.c_str())) ? nullptr : "unknown function";
    case ScriptLoad::Name::kTool:
        return (!database || database->tools().indexOf(use.name.c_str()) >= 0) ? nullptr : "unknown tool";
    }
    return nullptr;
}

} // namespace

ScriptLoad::DocumentScope::DocumentScope(const char* name) : mPrevious(gDocument), mPreviousLines(gLines)
{
    gDocument = name ? name : "";
    gLines = LineBound();
    ++gScopes;
}

ScriptLoad::DocumentScope::~DocumentScope()
{
    const std::string rest = gLines.finish("Script", gDocument);
    if (!rest.empty()) {
        ScriptLog::line(rest.c_str());
    }
    --gScopes;
    gDocument = mPrevious;
    gLines = mPreviousLines;
}

ScriptLoad::BlockScope::BlockScope(ScriptHost::PlayState& state) : mOutermost(gLoad.state == nullptr)
{
    if (mOutermost) {
        gLoad.state = &state;
    }
}

ScriptLoad::BlockScope::~BlockScope()
{
    if (!mOutermost) {
        return;
    }
    const Load load = static_cast<Load&&>(gLoad);
    gLoad = Load();
    for (const Use& use : load.uses) {
        if (const char* problem = problemOf(use, load)) {
            report(use.where, problem, use.name.c_str());
        }
    }
}

ScriptLoad::ElementScope::ElementScope(const Nml::Element& element) : mPrevious(gElement)
{
    gElement = &element;
}

ScriptLoad::ElementScope::~ElementScope()
{
    gElement = mPrevious;
}

ScriptLoad::Collector::Collector() : mOuter(gCollector)
{
    gCollector = this;
}

ScriptLoad::Collector::~Collector()
{
    gCollector = mOuter;
}

ScriptLoad::UseRecorder::UseRecorder() : mOuter(gRecorder)
{
    gRecorder = this;
}

ScriptLoad::UseRecorder::~UseRecorder()
{
    gRecorder = mOuter;
}

void ScriptLoad::UseRecorder::addRunFile(const char* path)
{
    for (const std::string& file : mRunFiles) {
        if (file == path) {
            return;
        }
    }
    mRunFiles.push_back(path);
}

void ScriptLoad::noteCommand(const char* keyword)
{
    if (gRecorder && keyword) {
        gRecorder->addCommand(keyword);
    }
}

void ScriptLoad::noteFunction(const char* name)
{
    if (gRecorder && name) {
        gRecorder->addFunction(name);
    }
}

void ScriptLoad::noteRunFile(const char* path)
{
    if (gRecorder && path) {
        gRecorder->addRunFile(path);
    }
}

void ScriptLoad::notePicture(const char* path)
{
    if (gRecorder && path) {
        gRecorder->addPicture({path, gElement ? describe(*gElement) : gDocument});
    }
}

void ScriptLoad::noteTrack(const char* name)
{
    if (gRecorder && name) {
        gRecorder->addTrack({name, gElement ? describe(*gElement) : gDocument});
    }
}

void ScriptLoad::useName(Name kind, const char* name)
{
    if (gLoad.state && gElement) {
        gLoad.uses.push_back({kind, describe(*gElement), name ? name : ""});
    }
}

void ScriptLoad::noteCreatedInteger(const char* name)
{
    if (gLoad.state && name) {
        gLoad.createdIntegers.insert(name);
    }
}

std::string ScriptLoad::describe(const Nml::Element& element)
{
    return (gDocument.empty() ? std::string("(element)") : gDocument) + " " + pathOf(element);
}

void ScriptLoad::report(const std::string& where, const char* problem, const char* name)
{
    emit("Script : " + where + ": " + problem + " \"" + (name ? name : "") + "\"");
}

void ScriptLoad::report(const Nml::Element& element, const char* problem, const char* name)
{
    report(describe(element), problem, name);
}

void ScriptLoad::reportHere(const char* problem)
{
    if (gLoad.state && gElement) {
        emit("Script : " + describe(*gElement) + ": " + problem);
    } else {
        emit(std::string("Expression : ") + problem);
    }
}

void ScriptLoad::reportExpression(const char* problem, const char* text)
{
    if (gLoad.state && gElement) {
        report(*gElement, problem, text);
    } else {
        DataContext::warn(problem, text);
    }
}

const Database::Tool* ScriptLoad::findTool(const Nml::Element& element, const char* name)
{
    const Database::ToolTable& tools = Database::instance()->tools();
    std::string where;
    if (name && name[0] && tools.indexOf(name) < 0) {
        // The lookup stops the program: its text names where it stands.
        where = describe(element);
        DataContext::set(where.c_str(), -1);
    }
    return tools.find(name);
}

const char* ScriptLoad::requiredText(const Nml::Element& element, const char* key)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    const char* text = attribute ? attribute->value(0) : nullptr;
    if (!text) {
        report(element, "missing attribute", key);
    }
    return text;
}

namespace {

enum class Read { kAbsent, kUnreadable, kOutside, kWithin };

// The attribute's number by its declaration, as written; a text that is no
// number the reader holds and a number past the range are reported at the
// element.
template <class T>
Read readDeclared(const Nml::Element& element, const Nml::Attribute* attribute, const Nml::NumberDeclaration& number,
                  T& value)
{
    const char* text = attribute ? attribute->value(number.index) : nullptr;
    if (!text) {
        return Read::kAbsent;
    }
    int32_t* intOut = nullptr;
    float* floatOut = nullptr;
    if constexpr (std::is_same_v<T, float>) {
        floatOut = &value;
    } else {
        intOut = &value;
    }
    const NumberProblem problem = readNumber(intOut, floatOut, text);
    if (problem != NumberProblem::None) {
        ScriptLoad::report(element, describeNumberProblem(problem, number.key).c_str(), text);
        return Read::kUnreadable;
    }
    if (!(value >= static_cast<T>(number.low) && value <= static_cast<T>(number.high))) {
        const std::string what = std::string(number.key) + " lies outside " + std::to_string(number.low) + " to " +
                                 std::to_string(number.high) + " (" + number.meaning + "):";
        ScriptLoad::report(element, what.c_str(), text);
        return Read::kOutside;
    }
    return Read::kWithin;
}

} // namespace

int32_t ScriptLoad::declaredInt(const Nml::Element& element, const Nml::NumberDeclaration& number)
{
    return declaredInt(element, element.findAttribute(number.key), number);
}

int32_t ScriptLoad::declaredInt(const Nml::Element& element, const Nml::Attribute* attribute,
                                const Nml::NumberDeclaration& number)
{
    int32_t value = 0;
    switch (readDeclared(element, attribute, number, value)) {
    case Read::kWithin:
        return value;
    case Read::kOutside:
        return number.clamped(value);
    default:
        return number.fallback;
    }
}

float ScriptLoad::declaredFloat(const Nml::Element& element, const Nml::NumberDeclaration& number)
{
    float value = 0.0f;
    switch (readDeclared(element, element.findAttribute(number.key), number, value)) {
    case Read::kWithin:
        return value;
    case Read::kOutside:
        return value < static_cast<float>(number.low) ? static_cast<float>(number.low)
                                                      : static_cast<float>(number.high);
    default:
        return static_cast<float>(number.fallback);
    }
}

bool ScriptLoad::declaredSwitch(const Nml::Element& element, const Nml::Attribute* attribute,
                                const Nml::NumberDeclaration& number)
{
    int32_t value = 0;
    switch (readDeclared(element, attribute, number, value)) {
    case Read::kWithin:
    case Read::kOutside:
        return value != 0;
    default:
        return number.fallback != 0;
    }
}

bool ScriptLoad::declaredSwitch(const Nml::Element& element, const Nml::NumberDeclaration& number)
{
    return declaredSwitch(element, element.findAttribute(number.key), number);
}

std::optional<int32_t> ScriptLoad::declaredWithin(const Nml::Element& element, const Nml::NumberDeclaration& number)
{
    int32_t value = 0;
    switch (readDeclared(element, element.findAttribute(number.key), number, value)) {
    case Read::kWithin:
        return value;
    case Read::kAbsent:
        return number.fallback;
    default:
        return std::nullopt;
    }
}
