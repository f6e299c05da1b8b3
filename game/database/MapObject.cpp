#include "database/MapObject.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

#include <cstring>

void Database::MapObject::read(const Nml::Element& element)
{
    release();
    const char* file = DataContext::fileName(DataContext::requireAttribute(element, "file"));
    picturePath.reset(int32_t(std::strlen(kFolder) + std::strlen(file) + std::strlen(".txt")) + 1);
    picturePath.append(kFolder);
    picturePath.append(file);
    picturePath.append(".txt");

    const int32_t pairs = element.attributeCount("keepOut");
    keepOutX.setSize(pairs);
    keepOutY.setSize(pairs);
    for (int32_t i = 0; i < pairs; ++i) {
        const Nml::Attribute* pair = element.findAttribute("keepOut", i);
        *keepOutX.element(i) = DataContext::intValue(*pair);
        *keepOutY.element(i) = DataContext::intValue(*pair, 1);
    }

    materials.setSize(element.childCount("materials"));
    for (int32_t i = 0; i < materials.count(); ++i) {
        materials.element(i)->load(*element.findChild("materials", i));
    }
    lighting = DataContext::intValue(DataContext::requireAttribute(element, "lighting")) != 0;
    const Nml::Attribute* vanish = element.findAttribute("disappear");
    disappear = vanish && DataContext::intValue(*vanish) != 0;
}

void Database::MapObject::load()
{
    if (!loaded) {
        picture.load(picturePath.text());
        loaded = true;
    }
}

Picture::Model* Database::MapObject::model(const char* name)
{
    load();
    return picture.findModel(name);
}

void Database::MapObject::release()
{
    picture.clear();
    loaded = false;
}
