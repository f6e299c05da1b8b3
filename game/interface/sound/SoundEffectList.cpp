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
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        n += countEffects(*i.current());
    }
    return n;
}

// The entries are filled in place, in the order of the nested lists, so
// every entry takes its own reference on its wave in the resource cache.
void SoundEffectList::fill(const Nml::Element& element, const char* folder, int32_t* index)
{
    // Walked in one pass each: finding each part by its position would walk
    // the list from its head again.
    for (PoolList<Nml::Attribute>::Iterator i(element.attributes()); !i.atEnd(); i.next()) {
        const Nml::Attribute* attribute = i.current();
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
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element* child = i.current();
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
