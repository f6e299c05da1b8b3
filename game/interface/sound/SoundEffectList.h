#pragma once

#include "interface/sound/SoundEffect.h"

#include "foundation/containers/Array2D.h"

#include <cstdint>

namespace Nml {
class Element;
}

// A list of sound effects read from a document: every attribute of an
// element is an effect named by the attribute, whose file is its first value
// + ".wav"; every child element is a further list whose files lie in the
// folder named by the child (its own name, not a joined path). The element's
// own effects come first, then each child's, in document order; an index is a
// position in that order. Main thread only.
class SoundEffectList {
public:
    static constexpr int32_t kPathCapacity = 256;

    SoundEffectList() = default;
    SoundEffectList(const SoundEffectList&) = delete;
    SoundEffectList& operator=(const SoundEffectList&) = delete;

    // The document's root, without a folder.
    void load(const char* path);
    // folder may be null.
    void loadElement(const Nml::Element& element, const char* folder);

    // The first effect of that name, null when none has it.
    SoundEffect* find(const char* name);
    // A name no effect has, or a position outside the list, plays nothing.
    void play(const char* name, int32_t delay);
    void playAt(int32_t index, int32_t delay);

    int32_t count() const { return mEffects.count(); }
    SoundEffect* at(int32_t index) { return mEffects.element(index); }
    void clear() { mEffects.clear(); }
    bool isReady() const { return true; }

private:
    static int32_t countEffects(const Nml::Element& element);
    void fill(const Nml::Element& element, const char* folder, int32_t* index);

    Array2D<SoundEffect> mEffects;
};
