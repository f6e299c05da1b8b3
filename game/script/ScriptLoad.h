#pragma once

#include <cstdint>
#include <string>

namespace Nml {
class Element;
}

// Reports of what a script document holds that the commands cannot read: an
// unknown keyword, a missing file, a missing attribute. They are logged when
// the script loads, naming the document and the element's path in it.
namespace ScriptLoad {

// Names the document that reports made while it lives refer to; nested
// scopes restore the outer name.
class DocumentScope {
public:
    explicit DocumentScope(const char* name);
    ~DocumentScope();
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

private:
    std::string mPrevious;
};

// "<document> <root/.../element>": where an element stands.
std::string describe(const Nml::Element& element);
// "Script : <where>: <problem> "<name>"".
void report(const std::string& where, const char* problem, const char* name);
// The same for the element.
void report(const Nml::Element& element, const char* problem, const char* name);
// Reports made since the program started (the data check counts them).
int32_t reportCount();
// The first value of an attribute the command cannot do without; null,
// reported, when the element has no such attribute or it has no value.
const char* requiredText(const Nml::Element& element, const char* key);

} // namespace ScriptLoad
