#include "database/EnemyTable.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"

#include <algorithm>
#include <vector>

void Database::EnemyTable::load()
{
    loadRecords(mEnemies, kPath, "enemy");
    warnRepeatedNames(mEnemies, kPath);
    checkMetamorphoses();
}

// An enemy that turns back into itself, at once or through others, rises
// again at every fall while the conditions hold, and the fight never ends:
// revival (a state) is the way to bring an enemy back. Every name must lead
// to an enemy of the table.
void Database::EnemyTable::checkMetamorphoses() const
{
    for (int32_t i = 0; i < count(); ++i) {
        DataContext::set(kPath, i);
        const Enemy& enemy = *mEnemies.element(i);
        for (int32_t k = 0; k < enemy.metamorphoses.count(); ++k) {
            if (indexOf(enemy.metamorphoses.element(k)->name.text()) < 0) {
                DataContext::fail("a metamorphose names no enemy:", enemy.metamorphoses.element(k)->name.text());
            }
        }
    }
    for (int32_t i = 0; i < count(); ++i) {
        DataContext::set(kPath, i);
        std::vector<int32_t> reached{i};
        for (size_t next = 0; next < reached.size(); ++next) {
            const Enemy& enemy = *mEnemies.element(reached[next]);
            for (int32_t k = 0; k < enemy.metamorphoses.count(); ++k) {
                const int32_t index = indexOf(enemy.metamorphoses.element(k)->name.text());
                if (index == i) {
                    DataContext::fail("metamorphoses lead back to the enemy itself:",
                                      mEnemies.element(i)->fullName.text());
                }
                if (std::find(reached.begin(), reached.end(), index) == reached.end()) {
                    reached.push_back(index);
                }
            }
        }
    }
    DataContext::clear();
}

const Database::Enemy* Database::EnemyTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mEnemies.element(i) : nullptr;
}

const Database::Enemy* Database::EnemyTable::find(const char* name) const
{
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
