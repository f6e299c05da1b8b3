#include "interface/music/BGMTrack.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Any volume factor plays safely (the music task holds the product to its
// steps), so one past the loudest that sounds different is only told of.
// clang-format off
constexpr Nml::NumberDeclaration kTrackNumbers[] = {
    {"loop", 0, 0, BGMTrack::kLongestSeconds, 0, "where a track loops back to, in seconds"},
    {"crossFade", 0, 0, BGMTrack::kLongestSeconds, 0, "how long a track fades into the next, in seconds"},
    {"volume", 0, 0, INT32_MAX, 1, "a track's volume factor; above 10 it sounds as 10"},
};
// clang-format on
const Nml::NumberTable kTrackTable("bgm/bgm.txt", "*", kTrackNumbers);

const Nml::Attribute& required(const Nml::Element& element, const char* key)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    if (!attribute || !attribute->value(0)) {
        gDebugStream << "BGM : track \"" << element.nameText() << "\" has no " << key << Tarvik::endl;
        Tarvik::dataRefused(__FILE__, __LINE__, "BGM : a track needs \"file\" and \"loop\".");
    }
    return *attribute;
}

[[noreturn]] void refuse(const Nml::Element& element, const char* list, const std::string& problem, const char* text)
{
    const std::string what =
        std::string("BGM : ") + list + " track \"" + element.nameText() + "\": " + problem + " \"" + text + "\"";
    gDebugStream << what << Tarvik::endl;
    Tarvik::dataRefused(__FILE__, __LINE__, what.c_str());
}

// Value 0 by its declaration: "4.5" or "1e9" would otherwise play as some
// other number, and a number past the range as silence or a stream that
// never loops.
float number(const Nml::Element& element, const Nml::Attribute& attribute, const char* list)
{
    const Nml::NumberDeclaration& declared = kTrackTable.at(attribute.nameText());
    const char* text = attribute.value(0);
    float value = static_cast<float>(declared.fallback);
    const NumberProblem problem =
        text ? readWithin(declared.low, declared.high, value, text) : NumberProblem::None;
    if (problem != NumberProblem::None) {
        refuse(element, list, describeNumberProblem(problem, attribute.nameText(), declared.low, declared.high),
               text);
    }
    return value;
}

} // namespace

BGMTrack::BGMTrack() : loop(0.0), crossFade(0.05), volume(1.0f), failed(false)
{
}

void BGMTrack::read(const Nml::Element& element, const char* list)
{
    name.assign(element.name());
    const char* file = required(element, "file").value(0);
    // "bgm/" + file + ".ogg" must fit in the path with its terminator; a cut
    // path would open some other file.
    const bool fits = std::strlen(file) + 8 < size_t(kPathCapacity);
    if (!fits) {
        gDebugStream << "BGM : the file name of track \"" << element.nameText() << "\" is too long" << Tarvik::endl;
        Tarvik::dataRefused(__FILE__, __LINE__, "BGM : a track's file name is too long.");
    }
    // The file layer would refuse it too, but only here is the track named.
    if (Tarvik::FileIO::leavesGameFolder(file)) {
        gDebugStream << "BGM : the file of track \"" << element.nameText() << "\" leaves the game's folder"
                     << Tarvik::endl;
        Tarvik::dataRefused(__FILE__, __LINE__, "BGM : a track's file leaves the game's folder.");
    }
    path.reset(kPathCapacity);
    path.append("bgm/");
    path.append(file);
    path.append(".ogg");
    loop = number(element, required(element, "loop"), list);
    if (const Nml::Attribute* a = element.findAttribute("crossFade")) {
        crossFade = number(element, *a, list);
    }
    if (const Nml::Attribute* a = element.findAttribute("volume")) {
        volume = number(element, *a, list);
        if (volume > float(kLoudestVolume)) {
            gDebugStream << "BGM : " << list << " track \"" << element.nameText() << "\": \"volume\" "
                         << a->value(0) << " above " << std::to_string(kLoudestVolume) << " sounds as "
                         << std::to_string(kLoudestVolume) << Tarvik::endl;
        }
    }
}

void BGMTrack::loadList(Array2D<BGMTrack>& tracks, const char* listPath)
{
    Nml::Document document;
    document.load(listPath);
    tracks.setSize(document.childCount());
    int32_t i = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); !it.atEnd(); it.next()) {
        tracks.element(i++)->read(*it.current(), listPath);
    }
}
