#pragma once

#include "database/Database.h"
#include "database/Enemy.h"
#include "foundation/containers/Array2D.h"

// The enemy types; their loader uses faces, unit pictures, abilities and tools.
class Database::EnemyTable {
public:
    static constexpr const char* kPath = "src/data/enemy.txt";

    void load();

    int32_t count() const { return mEnemies.count(); }
    // Null when i is outside the table.
    const Enemy* at(int32_t i) const;
    // By full name, or null.
    const Enemy* find(const char* name) const;
    // The table index of the enemy of that full name, or -1.
    int32_t indexOf(const char* name) const;

private:
    void checkMetamorphoses() const;

    Array2D<Enemy> mEnemies;
};
