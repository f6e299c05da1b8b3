#include "script/ScriptLoad.h"

#include "script/ScriptLog.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

namespace {

std::string gDocument;
int32_t gReports = 0;

std::string pathOf(const Nml::Element& element)
{
    std::string path = element.nameText() ? element.nameText() : "";
    for (const Nml::Element* e = element.parent(); e; e = e->parent()) {
        path = std::string(e->nameText() ? e->nameText() : "") + "/" + path;
    }
    return path;
}

} // namespace

ScriptLoad::DocumentScope::DocumentScope(const char* name) : mPrevious(gDocument)
{
    gDocument = name ? name : "";
}

ScriptLoad::DocumentScope::~DocumentScope()
{
    gDocument = mPrevious;
}

std::string ScriptLoad::describe(const Nml::Element& element)
{
    return (gDocument.empty() ? std::string("(element)") : gDocument) + " " + pathOf(element);
}

void ScriptLoad::report(const std::string& where, const char* problem, const char* name)
{
    ++gReports;
    const std::string quoted = std::string(" \"") + (name ? name : "") + "\"";
    ScriptLog::line("Script : ", where.c_str(), ": ", problem, quoted.c_str());
}

int32_t ScriptLoad::reportCount()
{
    return gReports;
}

void ScriptLoad::report(const Nml::Element& element, const char* problem, const char* name)
{
    report(describe(element), problem, name);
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
