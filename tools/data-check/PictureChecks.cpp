#include "LaterLoadChecks.h"
#include "LaterLoads.h"

#include "database/BattlePictures.h"
#include "database/Database.h"
#include "database/Enemy.h"
#include "database/EnemyTable.h"
#include "database/LazyTexture.h"
#include "database/MapObject.h"
#include "database/MapPictures.h"
#include "database/values/DataContext.h"
#include "database/Shell.h"
#include "database/ShellTable.h"
#include "database/SymbolTable.h"
#include "database/UnitPictureTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "interface/talk/FaceManager.h"
#include "picture/container/Container.h"
#include "picture/container/DocumentPath.h"
#include "picture/container/DocumentProblems.h"

#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Threading/Sleep.h"

#include <set>
#include <string>

namespace DataCheck {

namespace {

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

} // namespace

// A missing picture file or a damaged picture document first: what else
// went wrong may follow from it.
std::string firstProblem(const std::string& problem)
{
    const std::string picture = firstPictureProblem();
    return picture.empty() ? problem : picture;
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
        // The database has read each number by the same declaration already.
        const Nml::Attribute* number = objects.findChild("object", i)->findAttribute("number");
        const int32_t value = number ? DataContext::intValue(*number, Database::MapObject::numbers()) : 0;
        if (number && !numbers.insert(value).second) {
            return std::string(Database::MapPictures::kObjectPath) + ": two objects have the number " +
                   std::to_string(value);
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

} // namespace DataCheck
