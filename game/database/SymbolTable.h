#pragma once

#include "database/Database.h"
#include "database/Symbol.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/List.h"

#include <cstdint>

// The field's symbol types: those of the list, and the character types made
// the first time a field names one the list lacks, which stay until the
// database goes.
class Database::SymbolTable {
public:
    static constexpr const char* kPath = "src/picture/symbol/list.txt";

    void load();

    // The listed type of that name, else the made one, else a character type
    // made now ("src/picture/symbol/chara/" + name + ".txt"). Never null.
    Symbol* find(const char* name);

    int32_t count() const { return mListed.count(); }
    Symbol* at(int32_t i) const { return mListed.element(i); }
    int32_t madeCount() const { return mMade.count(); }

    // Every symbol picture, listed or made, is cleared.
    void release();

private:
    // Mutable behind the const accessors: the pictures load on demand.
    mutable Array2D<Symbol> mListed;
    List<Symbol> mMade;
};
