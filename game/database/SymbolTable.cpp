#include "database/SymbolTable.h"

#include "database/RecordLoader.h"

void Database::SymbolTable::load()
{
    loadRecords(mListed, kPath, "symbol");
}

Database::Symbol* Database::SymbolTable::find(const char* name)
{
    for (int32_t i = 0; i < mListed.count(); ++i) {
        if (mListed.element(i)->name.equals(name)) {
            return mListed.element(i);
        }
    }
    for (List<Symbol>::Iterator it(mMade); !it.atEnd(); it.next()) {
        if (it.current()->name.equals(name)) {
            return it.current();
        }
    }
    Symbol* made = mMade.addNew();
    made->makeCharacter(name ? name : "");
    return made;
}

void Database::SymbolTable::release()
{
    for (int32_t i = 0; i < mListed.count(); ++i) {
        mListed.element(i)->release();
    }
    for (List<Symbol>::Iterator it(mMade); !it.atEnd(); it.next()) {
        it.current()->release();
    }
}
