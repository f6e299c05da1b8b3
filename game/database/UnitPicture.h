#pragma once

#include "database/Database.h"
#include "foundation/containers/SharedPtr.h"
#include "foundation/text/String.h"
#include "picture/container/Container.h"

#include "Tarvik/FileIO/InFile.h"

namespace Nml {
class Attribute;
}

// The picture of a battle unit ("src/picture/unit/" + file + ".txt") with
// its motions, loaded when the battle first shows the unit and released when
// the battle ends. Shells and enemies hold it as a constant record; loading
// on demand is not a change of the record, so the picture is mutable.
class Database::UnitPicture {
public:
    static constexpr const char* kFolder = "src/picture/unit/";

    // name = the attribute's name, file = value 0, number = value 1.
    void read(const Nml::Attribute& attribute);

    // Starts reading the picture's document on the load thread, held until
    // the picture loads or is released, so that a load a while later finds
    // it read instead of waiting in its frame. Nothing when the picture is
    // loaded or its document does not exist (the load reports that).
    void prefetch() const;
    // Loads the picture once.
    void load() const;
    // Clears the picture when it was loaded, and drops what prefetch holds;
    // the next request loads it again.
    void release() const;

    // After loading: the model or animation of that name, null (empty) when
    // the picture lacks it.
    Picture::Model* model(const char* name) const;
    SharedPtr<Picture::Animation> animation(const char* name) const;

    // The motions, each falling back to another when the picture lacks it;
    // only the stand motion has no fallback and may be null.
    Picture::Model* standMotion() const;
    Picture::Model* walkMotion() const;
    Picture::Model* scrambleMotion() const;
    Picture::Model* damageMotion() const;
    Picture::Model* pinchMotion() const;
    Picture::Model* downMotion() const;
    Picture::Model* attackMotion() const;
    Picture::Model* magicMotion() const;
    Picture::Model* swingMotion() const;
    Picture::Model* appearMotion() const;

    bool isLoaded() const { return mLoaded; }

    String name;
    String file;
    // The unit's size in game units: 256 is scale 1.
    float number = 0.0f;

private:
    // The first of the names the picture has, else the fallback.
    Picture::Model* modelOr(const char* name, Picture::Model* fallback) const;
    // "src/picture/unit/" + file + ".txt"
    void documentPath(String& path) const;

    mutable Picture::Container mPicture;
    mutable bool mLoaded = false;
    mutable Tarvik::FileIO::InFile mPrefetched;
};
