#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/database/Database.h"
#include "foundation/database/Tool.h"

class Database::ToolTable {
public:
    static constexpr const char* kPath = "src/data/tool.txt";

    void load();

    int32_t count() const { return mTools.count(); }
    // Null when i is outside the table.
    const Tool* at(int32_t i) const;
    // By full name. Null for a null or empty name; stops the program when
    // no tool has the name.
    const Tool* find(const char* name) const;

private:
    Array2D<Tool> mTools;
};
