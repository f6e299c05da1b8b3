#pragma once

#include "database/Database.h"
#include "database/Tool.h"
#include "foundation/containers/Array2D.h"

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
    // By full name, -1 when no tool has it: for save files, which are outside
    // input and must not stop the program.
    int32_t indexOf(const char* name) const;
    // The position of one of this table's records, which orders the tools.
    int32_t indexOfRecord(const Tool* tool) const { return static_cast<int32_t>(tool - mTools.element(0)); }

private:
    Array2D<Tool> mTools;
};
