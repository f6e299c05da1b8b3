#include "LaterLoads.h"
#include "FightStart.h"

#include "battle/Battle.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "database/EncounterTable.h"
#include "database/Enemy.h"
#include "database/EnemyTable.h"
#include "database/LazyPicture.h"
#include "database/LazyTexture.h"
#include "database/Link.h"
#include "database/LinkTable.h"
#include "database/MapObject.h"
#include "database/MapPictures.h"
#include "database/Shell.h"
#include "database/ShellTable.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/Symbol.h"
#include "database/SymbolTable.h"
#include "database/Tool.h"
#include "database/ToolTable.h"
#include "database/UnitPicture.h"
#include "database/UnitPictureTable.h"
#include "database/UnreadNames.h"
#include "database/values/DataContext.h"
#include "field/site/FieldSite.h"
#include "flow/GameRoot.h"
#include "flow/TitleScreen.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/files/FmfFile.h"
#include "foundation/files/NpFile.h"
#include "interface/gui/SystemPictures.h"
#include "interface/music/BGMStream.h"
#include "interface/music/BGMTrack.h"
#include "interface/music/OggDecoderInMemory.h"
#include "interface/sound/SoundEffectList.h"
#include "interface/talk/Face.h"
#include "interface/talk/FaceManager.h"
#include "menu/Intermission.h"
#include "picture/container/Container.h"
#include "picture/container/DocumentPath.h"
#include "picture/container/DocumentProblems.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"
#include "terrain/MapTerrain.h"

#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Threading/Sleep.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DataCheck {

namespace {

void count(const char* what, size_t n)
{
    std::printf("%-22s %zu\n", what, n);
}

std::string textOf(const String& text)
{
    return text.text() ? text.text() : "";
}

std::string gMissingPictureFile;

// What is wrong with a texture file that is there, empty when the game
// shows it: the reader refuses a file cut short, empty or larger than the
// device takes (and logs why), and takes an image type or a depth it knows
// none of as a picture with no texel written.
std::string textureProblem(const std::string& file)
{
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".tga") != 0) {
        return std::string();
    }
    Tarvik::FileIO::InFile in = Tarvik::FileIO::InFile::create(file.c_str());
    while (!in.isFinished()) {
        Tarvik::Threading::sleep(1);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    const int size = in.isError() ? 0 : in.size();
    if (Tarvik::Graphics::Texture::create(bytes, size).width() == 0) {
        return ", which the texture reader refuses (its line above says why)";
    }
    const int type = bytes[2] & 7;
    const int depth = bytes[16];
    const bool mapped = type == 1;
    const int entryBits = bytes[7];
    if (type < 1 || type > 3) {
        return ", a TGA of the image type " + std::to_string(bytes[2]) + ", which the texture reader knows none of";
    }
    if ((depth != 8 && depth != 16 && depth != 24 && depth != 32) ||
        (mapped && (depth != 8 || (entryBits != 24 && entryBits != 32)))) {
        return ", a TGA of " + std::to_string(depth) + " bits a pixel" +
               (mapped ? " with colour-map entries of " + std::to_string(entryBits) + " bits" : std::string()) +
               ", of which the texture reader writes no texel";
    }
    return std::string();
}

// Every texture and included document is looked for before a picture
// document reads it: missing, the file layer would stop the check naming
// the file but not the document that names it.
bool readIfThere(const char* document, const char* file)
{
    const bool outside = Tarvik::FileIO::leavesGameFolder(file);
    if (!outside && Tarvik::FileIO::Manager::exists(file)) {
        const std::string problem = textureProblem(file);
        if (!problem.empty() && gMissingPictureFile.empty()) {
            gMissingPictureFile = std::string(document) + " names " + file + problem;
        }
        return true;
    }
    if (gMissingPictureFile.empty()) {
        gMissingPictureFile = std::string(document) + " names " + file +
                              (outside ? ", which leaves the game's folder" : ", which does not exist");
    }
    return false;
}

// A missing picture file or a damaged picture document first: what else
// went wrong may follow from it.
std::string firstProblem(const std::string& problem)
{
    const std::string picture = firstPictureProblem();
    return picture.empty() ? problem : picture;
}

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

bool hasTrack(const Array2D<BGMTrack>& list, const std::string& name)
{
    for (int32_t i = 0; i < list.count(); ++i) {
        if (textOf(list.element(i)->name) == name) {
            return true;
        }
    }
    return false;
}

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

std::string checkPictures(Database& database, size_t& documents)
{
    const FaceManager& faces = *FaceManager::instance();
    for (int32_t i = 0; i < faces.faceCount(); ++i) {
        const std::string texture = textOf(faces.face(i)->file) + ".tga";
        if (!Tarvik::FileIO::Manager::exists(texture.c_str())) {
            return "the face \"" + textOf(faces.face(i)->name) + "\" has no picture " + texture;
        }
        const std::string problem = textureProblem(texture);
        if (!problem.empty()) {
            return "the face \"" + textOf(faces.face(i)->name) + "\" has the picture " + texture + problem;
        }
    }
    count("faces", static_cast<size_t>(faces.faceCount()));
    // Two objects of one number overwrite one entry and leave another empty.
    Nml::Document objects;
    objects.load(Database::MapPictures::kObjectPath);
    std::set<int32_t> numbers;
    for (int32_t i = 0; i < objects.childCount("object"); ++i) {
        const Nml::Attribute* number = objects.findChild("object", i)->findAttribute("number");
        if (number && !numbers.insert(number->intValue(0)).second) {
            return std::string(Database::MapPictures::kObjectPath) + ": two objects have the number " +
                   std::to_string(number->intValue(0));
        }
    }
    // A document that cannot be read ends the check here, as it would end
    // the game when the picture is first shown.
    // A fighter without a picture is not drawn in a fight.
    for (int32_t i = 0; i < database.shells().count(); ++i) {
        const Database::Shell& shell = *database.shells().at(i);
        if (!shell.unitPicture()) {
            return Database::UnitPictureTable::lackLine("character", shell.fullName, shell.pictureName);
        }
    }
    for (int32_t i = 0; i < database.enemies().count(); ++i) {
        const Database::Enemy& enemy = *database.enemies().at(i);
        if (!enemy.unitPicture()) {
            return Database::UnitPictureTable::lackLine("enemy", enemy.fullName, enemy.pictureName);
        }
    }
    const Database::UnitPictureTable& units = database.unitPictures();
    for (int32_t i = 0; i < units.count(); ++i) {
        units.at(i)->load();
        ++documents;
    }
    Database::BattlePictures& battle = database.battlePictures();
    for (int32_t i = 0; i < Database::BattlePictures::kLazyCount; ++i) {
        battle.lazyAt(i).load();
        ++documents;
    }
    Database::SymbolTable& symbols = database.symbols();
    for (int32_t i = 0; i < symbols.count(); ++i) {
        symbols.at(i)->model("stand");
        ++documents;
    }
    Database::MapPictures& map = database.mapPictures();
    for (int32_t i = 0; i < map.objectCount(); ++i) {
        map.object(i)->load();
        ++documents;
    }
    for (int32_t i = 0; i < map.textureCount(); ++i) {
        Database::LazyTexture& texture = *map.texture(i);
        const std::string file = textOf(texture.path) + ".tga";
        if (!Tarvik::FileIO::Manager::exists(file.c_str())) {
            return std::string(Database::MapPictures::kPath) + " names " + file + ", which does not exist";
        }
        const std::string problem = textureProblem(file);
        if (!problem.empty()) {
            return std::string(Database::MapPictures::kPath) + " names " + file + problem;
        }
        texture.texture().waitReady();
    }
    return std::string();
}

// Whether a file still has a ".." once one that stays inside the tree is
// taken back, as the game's scene sets take it back.
bool leavesGameFolder(const std::string& file)
{
    String normalised;
    Picture::normaliseDocumentPath(normalised, file.c_str());
    return Tarvik::FileIO::leavesGameFolder(normalised.text());
}

// A scene document: its pictures load, and every model it places is there.
// A scene document at the path, or the problem given when it is missing.
std::string checkSceneDocument(const std::string& path, const std::string& missing)
{
    if (!Tarvik::FileIO::Manager::exists(path.c_str())) {
        return missing;
    }
    Nml::Document document;
    document.load(path.c_str());
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const Nml::Attribute* file = child.findAttribute("file");
        // Files are named from the scene document's own folder.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        if (file && file->value(0) && leavesGameFolder(folder + file->value(0))) {
            return path + " names " + file->value(0) + ", which leaves the game's folder";
        }
        if (child.name() == "map") {
            if (!file || !FmfFile::exists((folder + file->value(0)).c_str())) {
                return path + ": a map without its field map";
            }
            continue;
        }
        if (!(child.name() == "container")) {
            continue;
        }
        if (!file || !Tarvik::FileIO::Manager::exists((folder + file->value(0)).c_str())) {
            return path + ": a container without its picture document";
        }
        Picture::Container container;
        container.load((folder + file->value(0)).c_str());
        for (PoolList<Nml::Attribute>::Iterator at(child.attributes()); !at.atEnd(); at.next()) {
            if (at.current()->name() == "model" && !container.findModel(at.current()->value(0))) {
                return path + ": " + file->value(0) + " has no model \"" + at.current()->value(0) + "\"";
            }
        }
    }
    return std::string();
}

std::string checkScene(const std::string& name, const std::string& user)
{
    const std::string path = std::string(FieldSite::kSceneFolder) + name + ".txt";
    return checkSceneDocument(path, user + " names the scene " + name + ", but " + path + " does not exist");
}

// What a battle loads when it begins or ends, by the fixed paths and names
// it uses, and the scene of every site and of every encounter table.
std::string checkBattleDocuments(Database& database, size_t& documents)
{
    const char* const kScript = Battle::kEncounterScript;
    if (!Tarvik::FileIO::Manager::exists(kScript)) {
        return std::string("no encounter script ") + kScript + ", which decides the end of every battle";
    }
    if (!Battle::canEndAFight(kScript)) {
        return std::string(kScript) + " has no \"over\" command: no fight could end";
    }
    struct Wanted {
        const char* path;
        const char* model;     // null: any first model
        const char* animation; // null: any first animation; "" none
        const char* user;
    };
    const Wanted wanted[] = {
        {"src/picture/battle/gameover.txt", nullptr, "", "the game-over ending"},
        {"src/picture/animation/common/destroy.txt", "main", "down", "the defeat animations"},
        {"src/picture/event/脱出.txt", "", nullptr, "the last escape"},
        {"src/picture/animation/SP回復.txt", "main", "", "the ＳＰ回復 cast"},
        {"src/picture/animation/針.txt", nullptr, "", "the 針 cast"},
        {"src/picture/animation/レーザー.txt", nullptr, "", "the レーザー cast"},
        {"src/picture/animation/animation/フラッシュ.txt", "", "main", "the 針 cast's flash"},
        {"src/picture/animation/bank/斬る.txt", "main", "", "the ブレード cast's cut"},
        {"src/picture/animation/bank/小爆発.txt", nullptr, "", "the 針 cast's burst"},
        {"src/picture/animation/common/炎.txt", "main", "", "a revival's flames"},
    };
    for (const Wanted& w : wanted) {
        if (!Tarvik::FileIO::Manager::exists(w.path)) {
            return std::string("no picture ") + w.path + ", which " + w.user + " loads";
        }
        Picture::Container picture;
        picture.load(w.path);
        ++documents;
        const bool model = !w.model ? picture.modelCount() > 0 : !w.model[0] || picture.findModel(w.model);
        const bool animation =
            !w.animation ? picture.animationCount() > 0 : !w.animation[0] || picture.findAnimation(w.animation).get();
        if (!model || !animation) {
            return std::string(w.path) + " has no " + (model ? "animation" : "model") + " for " + w.user;
        }
    }
    const Database::SiteTable& sites = database.sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        const Database::Site& site = *sites.at(i);
        for (const String* scene : {&site.scene, &site.encounter.scene}) {
            if (scene->length() == 0) {
                continue;
            }
            const std::string problem = checkScene(textOf(*scene), "the site " + textOf(site.name));
            if (!problem.empty()) {
                return problem;
            }
            ++documents;
        }
    }
    return std::string();
}

// The cell numbers a map must carry: where the party arrives (sites, links
// and map changes), where its chests stand, and every position its scripts
// create a symbol, chest or door at.
struct Wanted {
    std::string who;
    int32_t number;
};

// The positions a map's scripts create things at are wanted on that map,
// the arrival of a "changeMap" on the map it names.
void collectScriptPositions(const Nml::Element& element, std::vector<Wanted>& here,
                            std::map<std::string, std::vector<Wanted>>& wanted)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const bool creates =
            child.name() == "createSymbol" || child.name() == "createDoor" || child.name() == "createContainer";
        if (const Nml::Attribute* position = creates ? child.findAttribute("position") : nullptr) {
            const Nml::Attribute* name = child.findAttribute("name");
            here.push_back({std::string(child.nameText()) + " " + (name && name->value(0) ? name->value(0) : ""),
                            position->intValue(0)});
        }
        if (child.name() == "changeMap") {
            const Nml::Attribute* file = child.findAttribute("file");
            const Nml::Attribute* position = child.findAttribute("position");
            if (file && file->value(0) && position) {
                wanted[file->value(0)].push_back({"changeMap", position->intValue(0)});
            }
        }
        collectScriptPositions(child, here, wanted);
    }
}

// The map file that a "changeMap" or a "changeScene" of a site leads to, or
// empty.
std::string changeTarget(const Nml::Element& command, const Database::SiteTable& sites)
{
    if (command.name() == "changeMap") {
        const Nml::Attribute* target = command.findAttribute("file");
        return target && target->value(0) ? target->value(0) : "";
    }
    if (command.name() == "changeScene") {
        const Nml::Attribute* name = command.findAttribute("name");
        const Database::Site* site = name && name->value(0) ? sites.find(name->value(0)) : nullptr;
        return site ? textOf(site->file) : "";
    }
    return std::string();
}

// A "changeMap" of a map's start script that names the map itself, or a
// "changeScene" to a site on it: every arrival runs the start again, and the
// party never stands on the map.
std::string firstChangeToItself(const Nml::Element& element, const std::string& file, const std::string& path,
                                const Database::SiteTable& sites)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        if (!file.empty() && changeTarget(child, sites) == file) {
            ScriptLoad::DocumentScope scope(path.c_str());
            return ScriptLoad::describe(child) + " changes to the map being entered: its start would run again at "
                                                 "every arrival, and the party would never stand on it";
        }
        const std::string found = firstChangeToItself(child, file, path, sites);
        if (!found.empty()) {
            return found;
        }
    }
    return std::string();
}

// Where stepping on a numbered cell of a map leads: the map document's
// links first, then those of the database's link table, as the field looks
// them up.
struct Hop {
    int32_t number;
    std::string file; // empty: the destination choice
    int32_t destination;
    std::string origin;
};

void addHops(std::vector<Hop>& hops, const Database::LinkList& links, const std::string& origin)
{
    for (int32_t i = 0; i < links.count(); ++i) {
        const Database::Link& link = *links.at(i);
        hops.push_back({link.number, textOf(link.file), link.destination, origin});
    }
}

const Hop* hopFrom(const std::vector<Hop>& hops, int32_t number)
{
    for (const Hop& hop : hops) {
        if (hop.number == number) {
            return &hop;
        }
    }
    return nullptr;
}

// A party that arrives on a cell that is itself a link is sent on at once;
// links whose arrivals lead back to a cell already passed send it round for
// ever without a step of its own.
std::string firstLinkCycle(const std::map<std::string, std::vector<Hop>>& hops)
{
    for (const auto& [file, links] : hops) {
        for (const Hop& start : links) {
            std::set<std::pair<std::string, int32_t>> passed{{file, start.number}};
            for (const Hop* hop = &start; hop && !hop->file.empty();) {
                if (!passed.insert({hop->file, hop->destination}).second) {
                    return "the link of cell " + std::to_string(start.number) + " in " + start.origin +
                           " sends the party round for ever: the arrivals of the links stand on links that lead "
                           "back to it";
                }
                const auto next = hops.find(hop->file);
                hop = next == hops.end() ? nullptr : hopFrom(next->second, hop->destination);
            }
        }
    }
    return std::string();
}

std::string checkLinks(const Database::LinkList& links, const std::string& origin,
                       std::map<std::string, std::vector<Wanted>>& arrivals)
{
    for (int32_t i = 0; i < links.count(); ++i) {
        const Database::Link& link = *links.at(i);
        const std::string file = textOf(link.file);
        if (file.empty()) {
            continue;
        }
        if (!FmfFile::exists((std::string(FieldSite::kMapFolder) + file).c_str())) {
            return "the link of cell " + std::to_string(link.number) + " in " + origin + " leads to the map " + file +
                   ", which does not exist";
        }
        arrivals[file].push_back({"the arrival from " + origin, link.destination});
    }
    return std::string();
}

// What the field reads of a map document, each name either once or as a
// list. Anything else, or a second of a part read once, the map plays
// without.
std::string firstStrayPart(const Nml::Element& document, const std::string& path)
{
    const std::set<std::string> once = {"angle", "save", "encounter", "script", "start"};
    const std::set<std::string> lists = {"link", "scene"};
    const std::set<std::string> attributes = {"angle", "save", "link", "scene"};
    const auto problem = [&](const char* what, bool attribute, const char* name) {
        return path + ": " + (attribute ? "an attribute " : "an element ") + what + " \"" + name + "\"";
    };
    const auto check = [&](const char* name, bool attribute, int32_t count) {
        const bool known = once.count(name) || lists.count(name);
        if (!known || (attributes.count(name) > 0) != attribute) {
            return problem("no reader takes:", attribute, name);
        }
        if (count > 1 && once.count(name)) {
            return problem("written twice, of which the reader takes only the first:", attribute, name);
        }
        return std::string();
    };
    // Each name counted in one pass: a map of many links would otherwise be
    // counted again for each.
    std::map<std::string, int32_t> written;
    for (PoolList<Nml::Attribute>::Iterator i(document.attributes()); !i.atEnd(); i.next()) {
        ++written[i.current()->nameText()];
    }
    for (PoolList<Nml::Attribute>::Iterator i(document.attributes()); !i.atEnd(); i.next()) {
        const char* name = i.current()->nameText();
        const std::string stray = check(name, true, written[name]);
        if (!stray.empty()) {
            return stray;
        }
    }
    written.clear();
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        ++written[i.current()->nameText()];
    }
    for (PoolList<Nml::Element>::Iterator i(document.children()); !i.atEnd(); i.next()) {
        const char* name = i.current()->nameText();
        const std::string stray = check(name, false, written[name]);
        if (!stray.empty()) {
            return stray;
        }
    }
    return std::string();
}

std::string checkMaps(Database& database, size_t& maps, std::vector<std::string>& files)
{
    // Every map file the game can reach, with the numbers wanted on it.
    std::map<std::string, std::vector<Wanted>> wanted;
    const Database::SiteTable& sites = database.sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        const Database::Site& site = *sites.at(i);
        wanted[textOf(site.file)].push_back({"the party of the site " + textOf(site.name), site.position});
    }
    std::map<std::string, std::vector<Hop>> tableHops;
    const Database::LinkTable& table = database.links();
    for (int32_t i = 0; i < table.count(); ++i) {
        const Database::MapPoint& point = *table.pointAt(i);
        const std::string origin = std::string(Database::LinkTable::kPath) + " (" + textOf(point.path) + ")";
        const std::string problem = checkLinks(point.links, origin, wanted);
        if (!problem.empty()) {
            return problem;
        }
        addHops(tableHops[textOf(point.path)], point.links, origin);
        std::vector<Wanted>& here = wanted[textOf(point.path)];
        for (int32_t k = 0; k < point.containers.count(); ++k) {
            here.push_back(
                {"the chest " + textOf(point.containers.element(k)->name), point.containers.element(k)->position});
        }
    }
    // The maps the sites and the database's links reach, then those that
    // their documents' links and map changes reach in turn.
    std::map<std::string, std::vector<Hop>> hops;
    for (const auto& entry : wanted) {
        files.push_back(entry.first);
    }
    for (size_t next = 0; next < files.size(); ++next) {
        const std::string file = files[next];
        if (!FmfFile::exists((std::string(FieldSite::kMapFolder) + file).c_str())) {
            return "the map " + file + " is named but src/data/map/" + file + ".fmf does not exist";
        }
        const std::string documentPath = std::string(FieldSite::kMapFolder) + file + ".txt";
        Nml::Document document;
        document.load(documentPath.c_str());
        // The game plays such a map without its script, start and links.
        if (document.childCount() == 0 && document.attributeCount() == 0) {
            return documentPath + " is missing, empty or unreadable: the map would have no script, start nor links";
        }
        const std::string stray = firstStrayPart(document, documentPath);
        if (!stray.empty()) {
            return stray;
        }
        Database::LinkList links;
        DataContext::set(documentPath.c_str(), -1);
        links.read(document, nullptr);
        DataContext::clear();
        const std::string problem = checkLinks(links, documentPath, wanted);
        if (!problem.empty()) {
            return problem;
        }
        addHops(hops[file], links, documentPath);
        if (const Nml::Element* start = document.findChild("start")) {
            const std::string loop = firstChangeToItself(*start, file, documentPath, sites);
            if (!loop.empty()) {
                return loop;
            }
        }
        // A map's own encounter table is read when the map loads: its races
        // and enemies must resolve and its battle scene must load.
        if (const Nml::Element* encounter = document.findChild("encounter")) {
            DataContext::set(documentPath.c_str(), -1);
            EncounterTable table;
            UnreadNames unread;
            table.read(*encounter);
            unread.warnFirstIn(*encounter, "encounter");
            DataContext::clear();
            if (table.scene.length() > 0) {
                const std::string sceneProblem = checkScene(textOf(table.scene), documentPath);
                if (!sceneProblem.empty()) {
                    return sceneProblem;
                }
            }
        }
        for (int32_t k = 0; k < document.attributeCount("scene"); ++k) {
            const char* scene = document.findAttribute("scene", k)->value(0);
            const std::string path = scene ? scene : "";
            const std::string sceneProblem =
                checkSceneDocument(path, documentPath + " names the scene " + path + ", which does not exist");
            if (!sceneProblem.empty()) {
                return sceneProblem;
            }
        }
        for (const char* block : {"script", "start"}) {
            if (const Nml::Element* script = document.findChild(block)) {
                collectScriptPositions(*script, wanted[file], wanted);
            }
        }
        for (const auto& entry : wanted) {
            if (std::find(files.begin(), files.end(), entry.first) == files.end()) {
                files.push_back(entry.first);
            }
        }
    }
    for (auto& [file, links] : tableHops) {
        std::vector<Hop>& all = hops[file];
        all.insert(all.end(), links.begin(), links.end());
    }
    const std::string cycle = firstLinkCycle(hops);
    if (!cycle.empty()) {
        return cycle;
    }
    const Database::MapPictures& pictures = database.mapPictures();
    for (const std::string& file : files) {
        const std::vector<Wanted>& numbers = wanted[file];
        const std::string fmf = "src/data/map/" + file + ".fmf";
        FmfFile map;
        if (!map.open((std::string(FieldSite::kMapFolder) + file).c_str(), MapTerrain::kLayerCount)) {
            return fmf + " is no field map of " + std::to_string(MapTerrain::kLayerCount) +
                   " layers: its header or its length is wrong";
        }
        std::set<int32_t> carried;
        for (int32_t x = 0; x < map.width(); ++x) {
            for (int32_t y = 0; y < map.height(); ++y) {
                carried.insert(map.chipIndex(MapTerrain::kNumberLayer, x, y));
                // A chip the list lacks is a black hole in the ground, an
                // object it lacks is left out: the map or the lists are
                // damaged.
                const std::string at = fmf + ": the cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                const int32_t chip = map.cell(MapTerrain::kChipLayer, x, y);
                if (chip != MapTerrain::kNoChip && !pictures.findChip(chip & 255, chip >> 8)) {
                    return at + " has the chip (" + std::to_string(chip & 255) + ", " + std::to_string(chip >> 8) +
                           "), which " + Database::MapPictures::kPath + " lacks";
                }
                int32_t object = 0;
                int32_t turns = 0;
                if (MapTerrain::objectOf(map.cell(MapTerrain::kObjectLayer, x, y), object, turns) &&
                    !pictures.object(object)) {
                    return at + " has the object " + std::to_string(object) + ", which " +
                           Database::MapPictures::kObjectPath + " lacks";
                }
            }
        }
        for (const Wanted& w : numbers) {
            if (w.number < 0 || !carried.count(w.number)) {
                return fmf + ": no cell carries the number " + std::to_string(w.number) + " of " + w.who;
            }
        }
        ++maps;
    }
    return std::string();
}

// The first report of loading the element as a script block, or empty.
std::string loadBlock(const Nml::Element& element, const std::string& path, ScriptHost::PlayState& host)
{
    ScriptLoad::Collector collector;
    UnreadNames unread;
    {
        ScriptLoad::DocumentScope scope(path.c_str());
        Script script;
        script.load(element, host);
    }
    if (!collector.lines().empty()) {
        return collector.lines().front();
    }
    // A statement written where a command is wanted, or a command's part it
    // does not read, is played without.
    std::string where = element.nameText();
    for (const Nml::Element* up = element.parent(); up; up = up->parent()) {
        where = std::string(up->nameText()) + "/" + where;
    }
    std::string problem;
    std::string name;
    if (unread.firstUnread(element, where, problem, name)) {
        return path + " " + problem + " \"" + name + "\"";
    }
    return std::string();
}

std::string loadScriptFile(const std::string& path, ScriptHost::PlayState& host, size_t& scripts)
{
    if (!Tarvik::FileIO::Manager::exists(path.c_str())) {
        return path + " does not exist";
    }
    Nml::Document document;
    document.load(path.c_str());
    ++scripts;
    return loadBlock(document.root(), path, host);
}

// Every script the game loads, made with every layer's commands for a new
// game's play state, as the game makes them when it first runs them: a
// command it cannot read or a variable no declaration gives ends the check.
std::string checkScripts(Database& database, const std::vector<std::string>& maps, const ScriptLoad::UseRecorder& uses,
                         size_t& scripts)
{
    GameRoot::registerLayers();
    // A new game without its field: the scripts need its declarations only.
    PlayModes::setFieldSiteMaker(nullptr);
    PlayState state;
    ScriptHost::PlayState& host = state.scriptHost();
    for (const char* path : {PlayState::kStartScriptPath, FieldSite::kCommonScriptPath, Battle::kEncounterScript}) {
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return problem;
        }
    }
    const std::string over = firstOverAtTheStart(Battle::kEncounterScript, host);
    if (!over.empty()) {
        return over;
    }
    for (const std::string& file : maps) {
        const std::string path = std::string(FieldSite::kMapFolder) + file + ".txt";
        Nml::Document document;
        document.load(path.c_str());
        for (const char* block : {"start", "script"}) {
            if (const Nml::Element* element = document.findChild(block)) {
                ++scripts;
                const std::string problem = loadBlock(*element, path, host);
                if (!problem.empty()) {
                    return problem;
                }
            }
        }
    }
    const Database::ToolTable& tools = database.tools();
    for (int32_t i = 0; i < tools.count(); ++i) {
        const Database::Tool& tool = *tools.at(i);
        if (tool.script.length() == 0) {
            continue;
        }
        const std::string path = std::string(Intermission::Tool::kScriptFolder) + tool.script.text() + ".txt";
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return "the tool " + textOf(tool.fullName) + ": " + problem;
        }
    }
    // A file run from a script may run others in turn.
    for (size_t i = 0; i < uses.runFiles().size(); ++i) {
        const std::string path = uses.runFiles()[i];
        const std::string problem = loadScriptFile(path, host, scripts);
        if (!problem.empty()) {
            return "the run of " + problem;
        }
    }
    return std::string();
}

// What the scripts name that the game reads only when the command runs:
// the pictures of their scenes and the tracks they play.
std::string checkScriptNames(const ScriptLoad::UseRecorder& uses, size_t& documents)
{
    for (const ScriptLoad::UseRecorder::Named& picture : uses.pictures()) {
        if (!Tarvik::FileIO::Manager::exists(picture.name.c_str())) {
            return picture.where + " names the picture " + picture.name + ", which does not exist";
        }
        Picture::Container container;
        container.load(picture.name.c_str());
        ++documents;
    }
    Array2D<BGMTrack> list;
    BGMTrack::loadList(list, BGMTrack::kListPath);
    for (const ScriptLoad::UseRecorder::Named& track : uses.tracks()) {
        if (!hasTrack(list, track.name)) {
            return track.where + " plays the track \"" + track.name + "\", which " + BGMTrack::kListPath + " lacks";
        }
    }
    return std::string();
}

} // namespace

void watchPictureFiles()
{
    gMissingPictureFile.clear();
    Picture::clearDocumentProblems();
    Picture::Container::setFileFilter(readIfThere);
}

std::string firstPictureProblem()
{
    return gMissingPictureFile.empty() ? Picture::firstDocumentProblem() : gMissingPictureFile;
}

std::string checkLaterLoads(Database& database, const ScriptLoad::UseRecorder& uses)
{
    size_t tracks = 0;
    std::string problem = checkTracks(database, tracks);
    if (!problem.empty()) {
        return problem;
    }
    count("music tracks", tracks);
    size_t documents = 0;
    problem = firstProblem(checkPictures(database, documents));
    if (!problem.empty()) {
        return problem;
    }
    problem = firstProblem(checkBattleDocuments(database, documents));
    if (problem.empty()) {
        problem = firstProblem(
            checkSceneDocument(TitleScreen::kScenePath, std::string("no title scene ") + TitleScreen::kScenePath));
        ++documents;
    }
    if (problem.empty()) {
        problem = firstProblem(checkSoundLists(database));
    }
    if (!problem.empty()) {
        return problem;
    }
    count("picture documents", documents);
    size_t maps = 0;
    std::vector<std::string> files;
    problem = checkMaps(database, maps, files);
    if (!problem.empty()) {
        return problem;
    }
    count("map documents", maps);
    size_t scripts = 0;
    problem = checkScripts(database, files, uses, scripts);
    if (problem.empty()) {
        problem = checkScriptNames(uses, documents);
    }
    problem = firstProblem(problem);
    if (!problem.empty()) {
        return problem;
    }
    count("scripts", scripts);
    return std::string();
}

} // namespace DataCheck
