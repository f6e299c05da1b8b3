#include "interface/music/BGMTrack.h"

#include "foundation/Nml/Document.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <cstring>

namespace {

const Nml::Attribute& required(const Nml::Element& element, const char* key)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    if (!attribute || !attribute->value(0)) {
        gDebugStream << "BGM : track \"" << element.nameText() << "\" has no " << key << Tarvik::endl;
        ASSERT(attribute && attribute->value(0) && "BGM : a track needs \"file\" and \"loop\".");
    }
    return *attribute;
}

} // namespace

BGMTrack::BGMTrack() : loop(0.0), crossFade(0.05), volume(1.0f), failed(false)
{
}

void BGMTrack::read(const Nml::Element& element)
{
    name.assign(element.name());
    const char* file = required(element, "file").value(0);
    // "bgm/" + file + ".ogg" must fit in the path with its terminator; a cut
    // path would open some other file.
    const bool fits = std::strlen(file) + 8 < size_t(kPathCapacity);
    if (!fits) {
        gDebugStream << "BGM : the file name of track \"" << element.nameText() << "\" is too long" << Tarvik::endl;
        ASSERT(fits && "BGM : a track's file name is too long.");
    }
    path.reset(kPathCapacity);
    path.append("bgm/");
    path.append(file);
    path.append(".ogg");
    loop = required(element, "loop").floatValue(0);
    if (const Nml::Attribute* a = element.findAttribute("crossFade")) {
        crossFade = a->floatValue(0);
    }
    if (const Nml::Attribute* a = element.findAttribute("volume")) {
        volume = a->floatValue(0);
    }
}

void BGMTrack::loadList(Array2D<BGMTrack>& tracks, const char* listPath)
{
    Nml::Document document;
    document.load(listPath);
    const int32_t n = document.childCount();
    tracks.setSize(n);
    for (int32_t i = 0; i < n; ++i) {
        tracks.element(i)->read(*document.child(i));
    }
}
