/*
 * Lists the texts the program looks up by a fixed name and checks the data against that list.
 * firstMissingInDatabase goes through the entries in order, and each entry's kind decides whether
 * the database or the variable store is asked and which helper does it. The first absent one ends
 * the pass with a message; a pass that finds everything gives an empty string. The check reads the
 * shared Database instance, so its records must be loaded before the call. Checking battle
 * pictures can load them, which is why a full pass ends by releasing them.
 */
#include "database/FixedNames.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/BattlePictures.h"
#include "database/SiteTable.h"
#include "database/variables/VariableStore.h"

#include <cstring>

namespace FixedNames {

namespace {

// The order of the rows decides which missing name is reported first. The last text of a row goes
// into the message as the subject of "looks up", so it must read as a noun phrase. A row that
// gives no number keeps -1. For BattlePictureAt the number is the highest model index needed, not
// a count: 9 for "status" asks for models 0 to 9.
const Entry kEntries[] = {
    {Kind::Ability, nullptr, "ＳＰ回復", "the battle's basic commands"},
    {Kind::Ability, nullptr, "身を守る", "the battle's basic commands"},
    {Kind::Ability, nullptr, "逃げる", "the battle's basic commands"},
    {Kind::Ability, nullptr, "自動回復", "the battle's turn end"},
    {Kind::Ability, nullptr, "入門", "the battle automatics"},
    {Kind::Ability, nullptr, "分身", "the battle automatics"},
    {Kind::Ability, nullptr, "パリィ", "the battle automatics"},
    {Kind::Ability, nullptr, "ポルカネ", "the battle automatics"},
    {Kind::Ability, nullptr, "副作用", "the battle automatics"},
    {Kind::Ability, nullptr, "ミルダン", "the battle automatics"},
    {Kind::Ability, nullptr, "結界発動", "the battle automatics"},
    {Kind::Ability, nullptr, "エンカウント回避", "the encounters"},
    {Kind::Ability, nullptr, "奇襲サポート", "the encounters"},
    {Kind::Ability, nullptr, "奇襲回避", "the encounters"},
    {Kind::Ability, nullptr, "バックアタック回避", "the encounters"},
    {Kind::Site, nullptr, "クルメラ", "a new game"},
    {Kind::Site, nullptr, "オープニング", "a new loop"},
    {Kind::SiteVariable, nullptr, ".出現", "the destination choice"},
    {Kind::SiteVariable, nullptr, ".固定", "the encounters"},
    {Kind::SiteVariable, nullptr, ".レベル", "the encounters"},
    {Kind::BattleSound, nullptr, "destroy", "the defeat animations"},
    {Kind::BattleSound, nullptr, "destroyBoss1", "the defeat animations"},
    {Kind::BattleSound, nullptr, "destroyBoss2", "the defeat animations"},
    {Kind::BattleSound, nullptr, "encounter", "the field's encounter transition"},
    {Kind::BattleSound, nullptr, "スペル発動", "the spell effect"},
    {Kind::BattleSound, nullptr, "トレミカ", "the ring effect"},
    {Kind::BattlePicture, "状態異常", "スタン", "the battle's state messages"},
    {Kind::BattlePicture, "チャージ", "main", "the battle's state icons"},
    {Kind::BattlePicture, "ケルノム", "main", "the battle's state icons"},
    {Kind::BattlePicture, "麻痺", "main", "the battle's state icons"},
    {Kind::BattlePicture, "暗闇", "main", "the battle's state icons"},
    {Kind::BattlePicture, "毒", "main", "the battle's state icons"},
    {Kind::BattlePicture, "発狂", "main", "the battle's state icons"},
    {Kind::BattlePicture, "呪い", "main", "the battle's state icons"},
    {Kind::BattlePicture, "反動", "main", "the battle's state icons"},
    {Kind::BattlePicture, "ザフィル", "main", "the battle's state icons"},
    {Kind::BattlePicture, "ポルカネ", "main", "the battle's state icons"},
    {Kind::BattlePicture, "技", "main", "the action effect"},
    {Kind::BattlePicture, "術", "main", "the magic effect"},
    {Kind::BattlePicture, "スペル", "main", "the spell effect"},
    {Kind::BattlePicture, "caution", "main", "the caution effect"},
    {Kind::BattlePicture, "hit", "main", "the hit effect"},
    {Kind::BattlePicture, "土煙", "main", "the dust of running units"},
    {Kind::BattlePictureAt, "status", nullptr, "the status rises (0 to 4) and falls (5 to 9)", 9},
    {Kind::BattlePictureAt, "hitparticle", nullptr, "the hit particles (models 0 and 1)", 1},
    {Kind::SystemSound, nullptr, "cursorCancel", "a cancelled menu"},
    {Kind::SystemSound, nullptr, "saved", "a screenshot and a saved configuration"},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 0},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 1},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 2},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 3},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 4},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 5},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 6},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 7},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 8},
    {Kind::SystemNumber, nullptr, nullptr, "the battle's damage digits", 9},
    {Kind::SystemNumber, nullptr, "miss", "the battle's missed blows"},
    {Kind::GuiCompass, nullptr, "cursor", "the field's compass"},
    {Kind::GuiCompass, nullptr, "ring", "the field's compass"},
};

// Compares full names one by one and answers false when nothing matches, so that an absent ability
// can be reported as a message. The index stays below count(), so at(i) is used without a null
// test.
bool hasAbility(const Database::AbilityTable& abilities, const char* name)
{
    for (int32_t i = 0; i < abilities.count(); ++i) {
        if (abilities.at(i)->fullName.equals(name)) {
            return true;
        }
    }
    return false;
}

// Searches the integer variables alone: a name declared in some other way does not satisfy a
// SiteVariable entry.
bool declared(const VariableStore& variables, const std::string& name)
{
    for (int32_t i = 0; i < variables.integerCount(); ++i) {
        if (variables.integerAt(i)->name.equals(name.c_str())) {
            return true;
        }
    }
    return false;
}

// The picture of a battle word: one of the three loaded at once, or a lazy
// one (loaded now).
Picture::Container* battlePicture(Database::BattlePictures& set, const char* word)
{
    if (std::strcmp(word, "技") == 0) {
        return &set.techniques();
    }
    if (std::strcmp(word, "術") == 0) {
        return &set.arts();
    }
    // A word the set does not hold gives null, which the caller reports in the same way as a
    // picture that lacks the model.
    Database::LazyPicture* lazy = set.find(word);
    if (!lazy) {
        return nullptr;
    }
    // The caller reads the container directly and not through modelAt or model, which would load
    // it themselves. A picture that is loaded already is left as it is, so entries that share one
    // cost a single load.
    lazy->load();
    return &lazy->picture;
}

// For the first Site entry the result reads: no site "クルメラ" in src/data/map/list.txt, which a new
// game looks up.
std::string missing(const Entry& entry, const std::string& what)
{
    return what + ", which " + entry.user + " looks up";
}

} // namespace

int32_t count()
{
    return int32_t(sizeof(kEntries) / sizeof(kEntries[0]));
}

// The index is not checked: it must lie from 0 to count() - 1.
const Entry& at(int32_t i)
{
    return kEntries[i];
}

std::string firstMissingInDatabase(const VariableStore& variables)
{
    Database& database = *Database::instance();
    for (const Entry& entry : kEntries) {
        switch (entry.kind) {
        case Kind::Ability:
            // Not through the table's find, which stops the program.
            if (!hasAbility(database.abilities(), entry.name)) {
                return missing(entry, std::string("no ability \"") + entry.name + "\" in src/data/ability.txt");
            }
            break;
        case Kind::Site:
            if (!database.sites().find(entry.name)) {
                return missing(entry, std::string("no site \"") + entry.name + "\" in src/data/map/list.txt");
            }
            break;
        case Kind::SiteVariable:
            // One entry stands for a variable per site, named by the site's name followed by the
            // entry's text. With 20 sites, the three SiteVariable entries ask for 60 integers;
            // with no sites they ask for none.
            for (int32_t i = 0; i < database.sites().count(); ++i) {
                const std::string name = std::string(database.sites().at(i)->name.text()) + entry.name;
                if (!declared(variables, name)) {
                    return missing(entry, "no integer \"" + name + "\" declared in src/data/map/head.txt");
                }
            }
            break;
        case Kind::BattleSound:
            if (!database.battlePictures().soundEffects().find(entry.name)) {
                return missing(entry, std::string("no sound \"") + entry.name + "\" in src/sound/戦闘.txt");
            }
            break;
        case Kind::BattlePicture:
        case Kind::BattlePictureAt: {
            Picture::Container* picture = battlePicture(database.battlePictures(), entry.owner);
            const bool named = entry.kind == Kind::BattlePicture;
            // The null test comes first in both branches, so an unknown picture counts as not
            // found. A BattlePictureAt entry has a null name and must not reach findModel; it
            // compares the count instead. With number 1, a picture of two models passes (2 > 1)
            // and a picture of one fails.
            const bool found = named ? picture && picture->findModel(entry.name)
                                     : picture && picture->modelCount() > entry.number;
            if (!found) {
                return missing(entry, std::string("no model ") +
                                          (named ? std::string("\"") + entry.name + "\"" : "number " + std::to_string(entry.number)) +
                                          " in the battle picture \"" + entry.owner + "\"");
            }
            break;
        }
        // Passed over without a lookup, but named here so that the switch covers every Kind.
        case Kind::SystemSound:
        case Kind::SystemNumber:
        case Kind::GuiCompass:
            break;
        }
    }
    // The lazy pictures opened for the check go again, as after start-up.
    database.battlePictures().release();
    return std::string();
}

} // namespace FixedNames
