/*
 * Loads the enemy records and looks them up by position or by full name, scanning from the front.
 */
#include "foundation/database/EnemyTable.h"

#include "foundation/database/RecordLoader.h"

void Database::EnemyTable::load()
{
    loadRecords(mEnemies, kPath, "enemy");
}

const Database::Enemy* Database::EnemyTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mEnemies.element(i) : nullptr;
}

const Database::Enemy* Database::EnemyTable::find(const char* name) const
{
    // A miss gives -1, which at turns into null.
    return at(indexOf(name));
}

int32_t Database::EnemyTable::indexOf(const char* name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (mEnemies.element(i)->fullName.equals(name)) {
            return i;
        }
    }
    return -1;
}
