#pragma once

#include "foundation/database/Database.h"

// The field symbol types, and the character types made on first use.
// Not read yet: load is the seam where the reader of "src/picture/symbol/list.txt" goes, and the
// lookups give their not-found value until then.
class Database::SymbolTable {
public:
    static constexpr const char* kPath = "src/picture/symbol/list.txt";

    void load() {}

    // Releases the loaded symbol pictures.
    void release() {}
};
