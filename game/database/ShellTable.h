#pragma once

#include "database/Database.h"
#include "database/Shell.h"
#include "foundation/containers/Array2D.h"

// The playable character types; their loader uses faces, unit pictures, tools and abilities.
class Database::ShellTable {
public:
    static constexpr const char* kPath = "src/data/shell.txt";

    void load();

    int32_t count() const { return mShells.count(); }
    // Null when i is outside the table.
    const Shell* at(int32_t i) const;
    // By full name, or null.
    const Shell* find(const char* name) const;

private:
    Array2D<Shell> mShells;
};
