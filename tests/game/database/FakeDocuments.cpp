/*
 * Serves Nml documents from one shared map. Call set after install, which empties the map;
 * readMemory then answers the text source with a copy, or with false for a path that was not set.
 */
#include "FakeDocuments.h"

#include "foundation/Nml/TextSource.h"
#include "foundation/text/String.h"

#include <map>
#include <string>

namespace {

std::map<std::string, std::string> gDocuments;

bool readMemory(const char* path, String& text, int32_t& size)
{
    const auto found = gDocuments.find(path);
    if (found == gDocuments.end()) {
        return false;
    }
    // The size leaves out the terminating null; the buffer gets one byte more for it.
    size = static_cast<int32_t>(found->second.size());
    text.reset(size + 1);
    text.assign(found->second.c_str());
    return true;
}

} // namespace

void FakeDocuments::install()
{
    gDocuments.clear();
    Nml::setTextSource(readMemory);
}

void FakeDocuments::uninstall()
{
    Nml::setTextSource(nullptr);
    gDocuments.clear();
}

void FakeDocuments::set(const char* path, const char* text)
{
    gDocuments[path] = text;
}
