#pragma once

#include <cstdint>
#include <string>

class VariableStore;

// The records, variables, sounds and pictures that the code looks up by a
// fixed text, through lookups that stop the program when the name is
// missing: the demo data, and any game's data, must hold every one. Kept in
// this one list as their users are built, so that bin/data-check can check a
// run tree before the game trips over a missing name.
namespace FixedNames {

enum class Kind {
    Ability,          // Database::AbilityTable::find
    Site,             // Database::SiteTable::find
    SiteVariable,     // an integer variable <every site's name> + name
    BattleSound,      // the battle sound-effect list "src/sound/戦闘.txt"
    BattlePicture,    // the model "name" of the battle picture "owner"
    BattlePictureAt,  // model number "name" of the battle picture "owner"
    SystemSound,      // the system sound list "src/system/systemsound.txt"
    SystemNumber,     // a model of the battle digits "src/system/number.txt"
    GuiCompass,       // a model of the compass "src/picture/gui/コンパス.txt"
};

struct Entry {
    Kind kind;
    // The battle picture's word, for the picture kinds.
    const char* owner;
    // Null for a model looked up by its number alone.
    const char* name;
    // Who looks it up.
    const char* user;
    // The model's number, for BattlePictureAt (every model up to it) and a
    // SystemNumber digit.
    int32_t number = -1;
};

int32_t count();
const Entry& at(int32_t i);

// The first entry the database (and the declarations in the store) lacks,
// as a line naming what is missing and who needs it; empty when all are
// there. The system and GUI pictures' names are the interface's to check
// and are skipped.
std::string firstMissingInDatabase(const VariableStore& variables);

} // namespace FixedNames
