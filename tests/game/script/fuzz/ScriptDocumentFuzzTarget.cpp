/*
 * Parses one input as a map document and loads its script blocks, or its root when it has none,
 * against a host that must have been set beforehand. False means only that no host was set; text
 * that does not parse counts as a pass.
 */
#include "ScriptDocumentFuzzTarget.h"

#include "FuzzRefusal.h"

#include "script/Script.h"
#include "script/ScriptLoad.h"

#include "foundation/Nml/Document.h"

#include <string>

namespace {

ScriptHost::PlayState* gHost = nullptr;

} // namespace

void setScriptDocumentFuzzHost(ScriptHost::PlayState* host)
{
    gHost = host;
}

bool scriptDocumentFuzzOneInput(const uint8_t* data, size_t size)
{
    if (!gHost) {
        return false;
    }
    // Documents are text up to their first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Nml::Document document;
    if (!document.parse(text.c_str(), false)) {
        return true;
    }
    // Lives until the return, so every load below runs within it.
    ScriptLoad::DocumentScope scope("src/data/map/fuzz.txt");
    FuzzRefusal::refusable([&] {
        bool found = false;
        for (const char* block : {"script", "start"}) {
            if (const Nml::Element* element = document.findChild(block)) {
                // Each block gets a Script of its own, destroyed before the next is loaded.
                Script script;
                script.load(*element, *gHost);
                found = true;
            }
        }
        if (!found) {
            Script script;
            script.load(document.root(), *gHost);
        }
    });
    return true;
}
