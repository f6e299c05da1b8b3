#include "database/UnitPicture.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/Nml/Attribute.h"

#include "Tarvik/FileIO/Manager.h"

#include <cstring>

namespace {

// clang-format off
// The battle scales a unit's markers and effects by its size / 256: one
// turned inside out would mirror them.
constexpr Nml::NumberDeclaration kUnitPictureNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 1, 0, 1024, 0, "a unit's size in game units, at most four times 256"},
};
const Nml::NumberTable kUnitPictureTable("src/picture/unit/list.txt", "", kUnitPictureNumbers);
// clang-format on

} // namespace

void Database::UnitPicture::read(const Nml::Attribute& attribute)
{
    name.assign(attribute.nameText());
    const char* value = DataContext::fileName(attribute.value(0));
    file.assign(value ? value : "");
    number = float(DataContext::intValue(attribute, kUnitPictureTable, 1));
}

void Database::UnitPicture::documentPath(String& path) const
{
    path.reset(int32_t(std::strlen(kFolder) + file.length() + std::strlen(".txt")) + 1);
    path.append(kFolder);
    path.append(file.text());
    path.append(".txt");
}

void Database::UnitPicture::prefetch() const
{
    if (mLoaded || mPrefetched || !Tarvik::FileIO::Manager::isCreated()) {
        return;
    }
    String path;
    documentPath(path);
    if (Tarvik::FileIO::Manager::exists(path.text())) {
        mPrefetched = Tarvik::FileIO::InFile::create(path.text());
    }
}

void Database::UnitPicture::load() const
{
    if (mLoaded) {
        return;
    }
    String path;
    documentPath(path);
    mPicture.load(path.text());
    mLoaded = true;
    mPrefetched.release();
}

void Database::UnitPicture::release() const
{
    mPrefetched.release();
    if (mLoaded) {
        mPicture.clear();
        mLoaded = false;
    }
}

Picture::Model* Database::UnitPicture::model(const char* modelName) const
{
    load();
    return mPicture.findModel(modelName);
}

SharedPtr<Picture::Animation> Database::UnitPicture::animation(const char* animationName) const
{
    load();
    return mPicture.findAnimation(animationName);
}

Picture::Model* Database::UnitPicture::modelOr(const char* modelName, Picture::Model* fallback) const
{
    Picture::Model* found = model(modelName);
    return found ? found : fallback;
}

Picture::Model* Database::UnitPicture::standMotion() const
{
    return model("stand");
}

Picture::Model* Database::UnitPicture::walkMotion() const
{
    return modelOr("walk", standMotion());
}

Picture::Model* Database::UnitPicture::scrambleMotion() const
{
    return modelOr("scramble", standMotion());
}

Picture::Model* Database::UnitPicture::damageMotion() const
{
    return modelOr("damageMotion", model("damage"));
}

Picture::Model* Database::UnitPicture::pinchMotion() const
{
    return modelOr("pinch", standMotion());
}

Picture::Model* Database::UnitPicture::downMotion() const
{
    return modelOr("down", damageMotion());
}

Picture::Model* Database::UnitPicture::attackMotion() const
{
    return modelOr("attackMotion", modelOr("attack", standMotion()));
}

Picture::Model* Database::UnitPicture::magicMotion() const
{
    return modelOr("magicMotion", modelOr("magic", attackMotion()));
}

Picture::Model* Database::UnitPicture::swingMotion() const
{
    return modelOr("swingMotion", attackMotion());
}

Picture::Model* Database::UnitPicture::appearMotion() const
{
    return modelOr("appear", standMotion());
}
