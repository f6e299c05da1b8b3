/*
 * Loads the shells in document order and finds them by position or by a scan over full names,
 * where the first match wins; load warns of later records that repeat a name.
 */
#include "database/ShellTable.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"

void Database::ShellTable::load()
{
    loadRecords(mShells, kPath, "shell");
    warnRepeatedNames(mShells, kPath);
}

const Database::Shell* Database::ShellTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mShells.element(i) : nullptr;
}

const Database::Shell* Database::ShellTable::find(const char* name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (mShells.element(i)->fullName.equals(name)) {
            return mShells.element(i);
        }
    }
    return nullptr;
}
