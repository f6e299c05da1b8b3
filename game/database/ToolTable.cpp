#include "database/ToolTable.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"
#include "database/values/DataContext.h"

void Database::ToolTable::load()
{
    loadRecords(mTools, kPath, "tool");
    warnRepeatedNames(mTools, kPath);
}

const Database::Tool* Database::ToolTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mTools.element(i) : nullptr;
}

const Database::Tool* Database::ToolTable::find(const char* name) const
{
    if (!name || !name[0]) {
        return nullptr;
    }
    const int32_t i = indexOf(name);
    if (i < 0) {
        DataContext::failMissing("tool", name, 1371);
    }
    return mTools.element(i);
}

int32_t Database::ToolTable::indexOf(const char* name) const
{
    if (!name || !name[0]) {
        return -1;
    }
    for (int32_t i = 0; i < count(); ++i) {
        if (mTools.element(i)->fullName.equals(name)) {
            return i;
        }
    }
    return -1;
}
