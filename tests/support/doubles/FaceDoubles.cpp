#include "SeamAnswers.h"

#include "database/RecordServices.h"
#include "database/Services.h"
#include "interface/talk/Face.h"
#include "picture/model/Model.h"

#include <map>
#include <memory>
#include <string>

namespace DatabaseServices {

const Face* findFace(const char* name)
{
    if (!SeamAnswers::answers().everyNameFound || !name || !name[0]) {
        return nullptr;
    }
    static auto* faces = new std::map<std::string, std::unique_ptr<Face>>();
    std::unique_ptr<Face>& face = (*faces)[name];
    if (!face) {
        face = std::make_unique<Face>();
        face->name.assign(name);
    }
    return face.get();
}

const Picture::Model* findGuiIcon(const char* name)
{
    if (!SeamAnswers::answers().everyNameFound || !name || !name[0]) {
        return nullptr;
    }
    // Kept to the very end: a model's destruction reports to the instance
    // pools' fake, whose own record may go first at exit.
    static auto* models = new std::map<std::string, std::unique_ptr<Picture::Model>>();
    std::unique_ptr<Picture::Model>& model = (*models)[name];
    if (!model) {
        model = std::make_unique<Picture::Model>();
        model->name.assign(name);
    }
    return model.get();
}

} // namespace DatabaseServices
