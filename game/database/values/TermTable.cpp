/*
 * Turns words from data text into small numbers, each by a linear search through a short fixed
 * list where the first equal entry wins. The two kinds of search report a miss differently: a name
 * search gives the list's size, a keyword parser gives 0. The lists are filled once in the
 * constructor.
 */
#include "database/values/TermTable.h"

namespace {

TermTable* gTermTable = nullptr;

// A miss gives count, which is never a valid position: among the eight elements "熱" gives 4 and an
// unknown name gives 8. Callers must test for it before indexing.
int32_t indexIn(const ConstString* names, int32_t count, const char* name)
{
    for (int32_t i = 0; i < count; ++i) {
        if (names[i].equals(name)) {
            return i;
        }
    }
    return count;
}

struct Keyword {
    const char* text;
    int32_t value;
};

// N comes from the table itself, so a keyword can be added without touching a count. Where a table
// gives 0 to a real keyword, as all but the slots do, the caller cannot tell that keyword from a
// miss.
template <int32_t N> int32_t parseKeyword(const Keyword (&keywords)[N], const char* text)
{
    for (const Keyword& keyword : keywords) {
        if (ConstString(keyword.text).equals(text)) {
            return keyword.value;
        }
    }
    return 0;
}

} // namespace

// An entry's place is its index, so reordering a list changes what the index searches return.
TermTable::TermTable()
    : mElementNames{"斬撃", "打撃", "射撃", "衝撃", "熱", "冷", "天", "地"},
      mFactorNames{"魔法",     "妖術", "神法", "機械", "符", "射",       "術",   "無",   "水",
                   "地上攻撃", "音",   "接触", "吸収", "薬", "精神攻撃", "反射", "若者", "レーザー"},
      mStatusNames{"HP", "SP", "EP", "腕力", "敏捷", "体力", "知力", "精神"},
      mBattleValueNames{"Weapon", "Protector", "Attack", "Magic", "Speed", "Resist", "Charisma"}, mSkillNames{
                                                                                                      "魔法", "妖術",
                                                                                                      "神法", "機械"}
{
}

void TermTable::create()
{
    if (!gTermTable) {
        gTermTable = new TermTable();
    }
}

TermTable* TermTable::instance()
{
    return gTermTable;
}

void TermTable::destroy()
{
    // Clearing the pointer lets a later create build a new instance.
    delete gTermTable;
    gTermTable = nullptr;
}

int32_t TermTable::elementIndex(const char* name) const
{
    return indexIn(mElementNames, kElementCount, name);
}

int32_t TermTable::factorIndex(const char* name) const
{
    return indexIn(mFactorNames, kFactorCount, name);
}

int32_t TermTable::battleValueIndex(const char* name) const
{
    return indexIn(mBattleValueNames, kBattleValueCount, name);
}

int32_t TermTable::parseSlot(const char* text) const
{
    // Each slot is a bit of its own, so results can be combined: "ぶき" with "あし" gives 5.
    static const Keyword keywords[] = {{"ぶき", 1}, {"あたま", 2}, {"あし", 4}, {"そのた", 8}};
    return parseKeyword(keywords, text);
}

int32_t TermTable::parseReaction(const char* text) const
{
    static const Keyword keywords[] = {{"反撃", 0}, {"ファイナルアタック", 1}, {"追撃", 2}};
    return parseKeyword(keywords, text);
}

int32_t TermTable::parseAbilityType(const char* text) const
{
    static const Keyword keywords[] = {{"攻撃", 0}, {"補助", 1}};
    return parseKeyword(keywords, text);
}

int32_t TermTable::parseArea(const char* text) const
{
    static const Keyword keywords[] = {{"無", 0}, {"単", 1},   {"行", 2}, {"列", 3}, {"円", 4},
                                       {"前", 5}, {"自爆", 6}, {"陣", 7}, {"全", 8}};
    return parseKeyword(keywords, text);
}

int32_t TermTable::parseRange(const char* text) const
{
    static const Keyword keywords[] = {{"自", 0}, {"近", 1}, {"遠", 2}};
    return parseKeyword(keywords, text);
}
