#include "database/UnitPictureTable.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"

void Database::UnitPictureTable::load()
{
    Nml::Document document;
    document.load(kPath);
    mPictures.setSize(document.attributeCount());
    DataContext::set(kPath, -1);
    int32_t k = 0;
    for (PoolList<Nml::Attribute>::Iterator it(document.attributes()); !it.atEnd(); it.next()) {
        DataContext::setRecord(k);
        mPictures.element(k++)->read(*it.current());
    }
    DataContext::clear();
}

const Database::UnitPicture* Database::UnitPictureTable::find(const char* name) const
{
    for (int32_t i = 0; i < mPictures.count(); ++i) {
        if (mPictures.element(i)->name.equals(name)) {
            return mPictures.element(i);
        }
    }
    return nullptr;
}

std::string Database::UnitPictureTable::lackLine(const char* fighter, const String& fullName,
                                                 const String& pictureName)
{
    return std::string("the ") + fighter + " \"" + (fullName.text() ? fullName.text() : "") + "\" names the picture \"" +
           (pictureName.text() ? pictureName.text() : "") + "\", which " + kPath + " lacks";
}

void Database::UnitPictureTable::release()
{
    for (int32_t i = 0; i < mPictures.count(); ++i) {
        mPictures.element(i)->release();
    }
}
