/*
 * Looks up models and sounds by word, name or index and logs what is missing. Lookups return null
 * on failure, and spawnAt passes a null model on as a null instance, so calls can be chained
 * without a check between them. A caller that goes on to use the result must test it.
 */
#include "effect/EffectPictures.h"

#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "interface/sound/SoundEffectList.h"
#include "picture/container/Container.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace Effect {

namespace {

Database::LazyPicture* lazyPicture(const char* word)
{
    Database::LazyPicture* picture = Database::instance()->battlePictures().find(word);
    if (!picture) {
        gDebugStream << "Effect : the battle has no picture \"" << word << "\"" << Tarvik::endl;
    }
    return picture;
}

} // namespace

Picture::Model* battleModel(const char* word, const char* name)
{
    Database::LazyPicture* picture = lazyPicture(word);
    Picture::Model* model = picture ? picture->model(name) : nullptr;
    // A missing picture was already logged by lazyPicture, so this line reports only a picture
    // that exists but lacks the model.
    if (picture && !model) {
        gDebugStream << "Effect : " << picture->path.text() << " has no model \"" << name << "\"" << Tarvik::endl;
    }
    return model;
}

Picture::Model* battleModelAt(const char* word, int32_t index)
{
    Database::LazyPicture* picture = lazyPicture(word);
    Picture::Model* model = picture ? picture->modelAt(index) : nullptr;
    // As in battleModel, one failed request gives one log line, for either the picture or the
    // model.
    if (picture && !model) {
        gDebugStream << "Effect : " << picture->path.text() << " has no model " << std::to_string(index) << Tarvik::endl;
    }
    return model;
}

Picture::Model* modelNamed(const Picture::Container& picture, const char* name, const char* what)
{
    Picture::Model* model = picture.findModel(name);
    if (!model) {
        gDebugStream << "Effect : " << what << " has no model \"" << name << "\"" << Tarvik::endl;
    }
    return model;
}

Picture::Instance* spawnAt(const Unit& unit, Picture::Model* model)
{
    return model ? unit.spawnAt(model) : nullptr;
}

SoundEffect* battleSound(const char* name)
{
    SoundEffect* sound = Database::instance()->battlePictures().soundEffects().find(name);
    if (!sound) {
        gDebugStream << "Effect : the battle's sound list has no \"" << name << "\"" << Tarvik::endl;
    }
    return sound;
}

} // namespace Effect
