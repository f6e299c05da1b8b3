#include "LaterLoadChecks.h"

#include "database/BattlePictures.h"
#include "database/Database.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/files/NpFile.h"
#include "interface/gui/SystemPictures.h"
#include "interface/music/BGMStream.h"
#include "interface/music/BGMTrack.h"
#include "interface/music/OggDecoderInMemory.h"
#include "interface/sound/SoundEffectList.h"

#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace DataCheck {

namespace {

// Waits for every wave of the list: one the game cannot play is silent.
std::string checkSounds(SoundEffectList& list, const std::string& document)
{
    for (int32_t i = 0; i < list.count(); ++i) {
        const SoundEffect& effect = *list.at(i);
        while (!effect.wave().isReady()) {
            Tarvik::Threading::sleep(1);
        }
        if (effect.wave().isError()) {
            return document + ": the sound \"" + textOf(effect.name()) +
                   "\" is no WAV file of 8- or 16-bit PCM that the game can play";
        }
    }
    return std::string();
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Whether the file's last Ogg page carries the end-of-stream mark: a file
// cut short decodes without an error up to its last whole page, and the music
// would loop there.
bool endsItsStream(const char* path)
{
    Tarvik::FileIO::InFile in = Tarvik::FileIO::InFile::create(path);
    while (!in.isFinished()) {
        Tarvik::Threading::sleep(1);
    }
    if (in.isError()) {
        return false;
    }
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* room = ogg_sync_buffer(&sync, in.size());
    std::memcpy(room, in.data(), size_t(in.size()));
    ogg_sync_wrote(&sync, in.size());
    ogg_page page;
    bool ended = false;
    int result;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
        if (result > 0) {
            ended = ogg_page_eos(&page) != 0;
        }
    }
    ogg_sync_clear(&sync);
    return ended;
}

// The tracks the game asks for by their fixed names.
const char* const kNamedTracks[] = {"通常戦闘", "ファンファーレ"};

} // namespace

// Every track opened and decoded to its end, as the music task would; the
// sites' tracks and the battle's must be in the list.
std::string checkTracks(Database& database, size_t& tracks)
{
    Array2D<BGMTrack> list;
    BGMTrack::loadList(list, BGMTrack::kListPath);
    tracks = static_cast<size_t>(list.count());
    for (const char* name : kNamedTracks) {
        if (!hasTrack(list, name)) {
            return std::string(BGMTrack::kListPath) + " has no track \"" + name + "\", which the battle plays";
        }
    }
    for (int32_t i = 0; i < database.sites().count(); ++i) {
        const Database::Site& site = *database.sites().at(i);
        if (!hasTrack(list, textOf(site.BGM))) {
            return "the site " + textOf(site.name) + " plays the track \"" + textOf(site.BGM) + "\", which " +
                   BGMTrack::kListPath + " lacks";
        }
    }
    for (int32_t i = 0; i < list.count(); ++i) {
        const BGMTrack& track = *list.element(i);
        const std::string where = "the track \"" + textOf(track.name) + "\" of " + BGMTrack::kListPath;
        if (track.volume > float(BGMTrack::kLoudestVolume)) {
            // The game plays it, as loud as the loudest factor: the author
            // may have meant a smaller one.
            char factor[32];
            std::snprintf(factor, sizeof factor, "%g", double(track.volume));
            const std::string warning = "data-check: warning: " + where + " has the volume factor " + factor +
                                        ", which sounds as " + std::to_string(BGMTrack::kLoudestVolume);
            std::puts(Tarvik::cp932ToUtf8(warning).c_str());
        }
        if (!Tarvik::FileIO::Manager::exists(track.path.text())) {
            return where + " has no file " + textOf(track.path);
        }
        NpFile file;
        file.open(track.path.text(), true, false, false);
        OggDecoderInMemory decoder;
        decoder.openData(file);
        OggDecoderInMemory::LoadState state;
        while ((state = decoder.loadStep(file)) == OggDecoderInMemory::loading) {
        }
        if (state != OggDecoderInMemory::opened) {
            return where + ": " + textOf(track.path) + " is no Ogg Vorbis stream";
        }
        const OggDecoderInMemory::Info info = decoder.info();
        if (!BGMStream::isPlayable(info.channels, info.rate)) {
            return where + ": " + textOf(track.path) + " has " + std::to_string(info.channels) + " channels at " +
                   std::to_string(info.rate) + " Hz, which the music does not play (1 or 2 at 8000 to 192000 Hz)";
        }
        char buffer[4096];
        long got;
        double bytes = 0.0;
        while ((got = decoder.read(buffer, sizeof buffer)) != 0) {
            if (got < 0) {
                return where + ": " + textOf(track.path) + " is damaged at " + seconds(decoder.time()) + " s";
            }
            bytes += double(got);
        }
        if (bytes == 0.0) {
            return where + ": " + textOf(track.path) + " holds no sample";
        }
        if (!endsItsStream(track.path.text())) {
            return where + ": " + textOf(track.path) + " is cut short: its last page does not end the stream";
        }
        // The loop must leave some of the track to play, and the fade in
        // after it can take no more than that stretch.
        const double length = bytes / double(decoder.bytesPerSecond());
        if (track.loop >= length) {
            return where + " loops at " + seconds(track.loop) + " s, at or past the end of its " + seconds(length) +
                   " s";
        }
        if (track.crossFade > length - track.loop) {
            return where + " cross-fades over " + seconds(track.crossFade) + " s, longer than the " +
                   seconds(length - track.loop) + " s from its loop to its end";
        }
    }
    return std::string();
}

// Every sound effect list the game plays from: the system's, the battle's
// and each skill animation's.
std::string checkSoundLists(Database& database)
{
    std::string problem = checkSounds(SystemPictures::instance()->sounds(), SystemPictures::kSoundPath);
    Database::BattlePictures& battle = database.battlePictures();
    if (problem.empty()) {
        problem = checkSounds(battle.soundEffects(), Database::BattlePictures::kSoundEffectPath);
    }
    const Nml::Element& root = battle.soundList().root();
    const Nml::Attribute* folder = root.findAttribute("folder");
    for (PoolList<Nml::Element>::Iterator i(root.children()); problem.empty() && !i.atEnd(); i.next()) {
        SoundEffectList list;
        list.loadElement(*i.current(), folder ? folder->value(0) : nullptr);
        problem = checkSounds(list, std::string(Database::BattlePictures::kSoundListPath) + " (" +
                                        i.current()->nameText() + ")");
    }
    return problem;
}

bool hasTrack(const Array2D<BGMTrack>& list, const std::string& name)
{
    for (int32_t i = 0; i < list.count(); ++i) {
        if (textOf(list.element(i)->name) == name) {
            return true;
        }
    }
    return false;
}

} // namespace DataCheck
