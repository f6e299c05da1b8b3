#include "interface/sound/SoundEffectList.h"

#include "foundation/Nml/Document.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstring>

void SoundEffectList::load(const char* path)
{
    clear();
    Nml::Document document;
    document.load(path);
    loadElement(document.root(), nullptr);
}

void SoundEffectList::loadElement(const Nml::Element& element, const char* folder)
{
    clear();
    mEffects.setSize(countEffects(element));
    int32_t index = 0;
    fill(element, folder, &index);
}

int32_t SoundEffectList::countEffects(const Nml::Element& element)
{
    int32_t n = element.attributeCount();
    for (int32_t i = 0; i < element.childCount(); ++i) {
        n += countEffects(*element.child(i));
    }
    return n;
}

// The entries are filled in place, in the order of the nested lists, so
// every entry takes its own reference on its wave in the resource cache.
void SoundEffectList::fill(const Nml::Element& element, const char* folder, int32_t* index)
{
    for (int32_t i = 0; i < element.attributeCount(); ++i) {
        const Nml::Attribute* attribute = element.attribute(i);
        const char* file = attribute->value(0) ? attribute->value(0) : "";
        const size_t folderLength = folder ? std::strlen(folder) + 1 : 0;
        String path(kPathCapacity);
        if (folderLength + std::strlen(file) + 4 < size_t(kPathCapacity)) {
            if (folder) {
                path.append(folder);
                path.append("/");
            }
            path.append(file);
            path.append(".wav");
            mEffects.element(*index)->set(attribute->nameText(), path.text());
        } else {
            // A cut path would name some other file: the effect stays silent.
            gDebugStream << "SE : the path of \"" << attribute->nameText() << "\" is too long" << Tarvik::endl;
            mEffects.element(*index)->set(attribute->nameText(), nullptr);
        }
        ++*index;
    }
    for (int32_t i = 0; i < element.childCount(); ++i) {
        const Nml::Element* child = element.child(i);
        fill(*child, child->nameText(), index);
    }
}

SoundEffect* SoundEffectList::find(const char* name)
{
    for (int32_t i = 0; i < mEffects.count(); ++i) {
        if (mEffects.element(i)->name() == name) {
            return mEffects.element(i);
        }
    }
    return nullptr;
}

void SoundEffectList::play(const char* name, int32_t delay)
{
    if (SoundEffect* effect = find(name)) {
        effect->play(delay, false);
    }
}

void SoundEffectList::playAt(int32_t index, int32_t delay)
{
    if (index >= 0 && index < mEffects.count()) {
        mEffects.element(index)->play(delay, false);
    }
}
