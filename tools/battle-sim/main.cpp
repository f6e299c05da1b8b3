// battle-sim RUNTREE SCRIPT [--seed N] [--load SLOT] [--encounter GROUP] [--player plain|attack]
//           [--before TABLE]
//
// Fights the first battle element of the document SCRIPT (UTF-8, as the
// sources in data/ are written), or with --encounter a random battle of the
// group GROUP (from 0) of its first encounter table that has groups (a map
// document's or list.txt's site's), on the data of a run tree (a folder holding
// the converted data or the archives, as the game's working folder), with a
// new game's party, or with the party, bag and variables of the save in
// slot SLOT of the run tree's savedata (as the title's load brings them
// back), without a screen or a sound card. Every party member heals the
// most hurt of the party with the first healing ability of its weapon
// slots' lists that it can use while one is below half its HP, takes
// ＳＰ回復 while none is and it lacks the SP for its heal, else takes the
// first attack it can use on the first enemy it may aim at, else ＳＰ回復;
// with --player attack every member presses x each turn on the command its
// menu opens on and on the target its list opens on, as a new player does
// (攻撃, which every list of the demo opens on, on the first enemy); a menu
// that opens on a command the member cannot use, where x does nothing,
// stops the fight with "result: stuck, NAME cannot use ABILITY" and exit 4. With --before, the party first fights a random battle of the
// first encounter table with groups of the document TABLE (UTF-8 too),
// any of its groups as the field draws them, and goes on to the fight of
// SCRIPT only when it won, grown and with the spoils, as a player who met
// a random fight on the way; both fights are printed, the first one's
// ending as the last line when it was lost, and between them one line per
// party member as the first fight left it,
//   member: NAME experience E HP N SP N EP N 腕力 N 敏捷 N 体力 N 知力 N 精神 N
// A talk is read with x as a player reads it. Prints, in
// UTF-8, one line per result as it is applied,
//   turn T: ACTOR ABILITY -> TARGET: N | +N | miss [+STATE LEVEL]...
// then the kinds of cast the fight played (Dummy, ChargeSP, Kick, Blade,
// Needle, Laser), in the order first played,
//   casts: KIND...
// and the ending,
//   result: win|break|escape|game over, battleResult R, turns T
// and exits 0. A fight that has not ended after 200 turns prints
// "result: unfinished" and exits 4; damaged input (no run tree, a document
// the game's reader refuses, no battle element or encounter group, a name
// in it that the data lacks, a slot without a save or with a damaged one, a
// save that does not load, data the game stops on) exits 1 with the reason,
// naming the document; 3 is left for a failed check of the code itself.
//
// The game's generator takes its seed as one word of its state, so seeds a
// few apart start it alike and give the same fight; the --seed N (default
// 1) is mixed through a hash first, so that every N gives a fight of its
// own. The same N always gives the same fight.

#include "BattleSim.h"
#include "SimGame.h"
#include "ToolFiles.h"

#include "flow/play/PlayState.h"
#include "foundation/Nml/Document.h"
#include "foundation/save/SaveFiles.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int32_t kDefaultSeed = 1;

const char* const kUsage =
    "usage: battle-sim RUNTREE SCRIPT [--seed N] [--load SLOT] [--encounter GROUP]\n"
    "                  [--player plain|attack] [--before TABLE]\n"
    "Fights the battle element of the UTF-8 document SCRIPT (with --encounter, a\n"
    "random battle of that group of its first encounter table) on the run tree with\n"
    "a new game's party (with --load, the party of the save in that slot), and\n"
    "prints one line per applied result, the casts played and the ending.\n"
    "  --seed N is mixed before it seeds the game's generator: nearby seeds give\n"
    "  different fights\n"
    "exit: 0 the fight ended; 1 input refused or damaged, or data the game stops on\n"
    "(named with its document on standard error); 2 usage; 3 fatal end: a check of\n"
    "the code failed; 4 the fight did not end (unfinished after 200 turns, or stuck)\n";

[[noreturn]] void endWith(int code, const std::string& reason)
{
    std::fflush(stdout);
    std::fprintf(stderr, "battle-sim: %s\n", reason.c_str());
    std::_Exit(code);
}

[[noreturn]] void damaged(const std::string& reason)
{
    endWith(BattleSim::kDamaged, reason);
}

// As the build converts data/: a byte-order mark is no text, and a text
// that does not convert is refused. False with the reason.
bool toCp932(const std::string& utf8, std::string& out)
{
    const std::string_view text(utf8);
    return Tarvik::utf8ToCp932Whole(text.substr(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0), out);
}

// The first element of that name, depth first; for an encounter, the first
// with groups (a table of "none" brings no battle).
const Nml::Element* findFight(const Nml::Element& element, const char* name)
{
    if (element.name().equals(name) && (std::strcmp(name, "encounter") != 0 || element.findChild("group"))) {
        return &element;
    }
    for (int32_t i = 0; i < element.childCount(); ++i) {
        if (const Nml::Element* found = findFight(*element.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// The document at the path (UTF-8) parsed into document, with its name in
// CP932 in name, and its first fight element of that kind (findFight); the
// run ends as damaged without one.
const Nml::Element& readFight(const char* path, const char* kind, Nml::Document& document, std::string& name)
{
    std::string source;
    // Read as the game reads a document; the reader names what it refuses.
    if (!ToolFiles::readGameFile("battle-sim", path, Tarvik::FileIO::largestFileOf(path), &source)) {
        std::fflush(stdout);
        std::_Exit(BattleSim::kDamaged);
    }
    std::string text;
    if (!toCp932(source, text)) {
        damaged(std::string(path) + " does not convert from UTF-8 to CP932");
    }
    name = Tarvik::utf8ToCp932(path);
    document.setSourceName(name.c_str());
    document.parse(text.c_str(), true);
    const Nml::Element* fight = findFight(document.root(), kind);
    if (!fight) {
        const bool encounter = std::strcmp(kind, "encounter") == 0;
        damaged(std::string(path) + " holds no " + kind + " element" + (encounter ? " with groups" : ""));
    }
    return *fight;
}

// The finaliser of MurmurHash3: every bit of the seed reaches every bit of
// the result. The generator reads a seed of 0 or below as its reference
// sequence, so the result stays positive.
int32_t mixSeed(int32_t seed)
{
    uint32_t h = static_cast<uint32_t>(seed);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    h &= 0x7fffffffu;
    return h == 0 ? 1 : static_cast<int32_t>(h);
}

} // namespace

int main(int argc, char** argv)
{
    const int screened = ToolCommand::screen(
        argc, argv, kUsage,
        {{"--seed", true}, {"--load", true}, {"--encounter", true}, {"--player", true}, {"--before", true}});
    if (screened != ToolCommand::kGoOn) {
        return screened;
    }
    if (argc < 3 || argc % 2 == 0) {
        return ToolCommand::usageError(kUsage);
    }
    int32_t seed = kDefaultSeed;
    int32_t slot = -1;
    int32_t group = -1;
    BattleSim::Player player = BattleSim::Player::kPlain;
    const char* beforePath = nullptr;
    for (int i = 3; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--before") == 0) {
            beforePath = argv[i + 1];
            continue;
        }
        if (std::strcmp(argv[i], "--player") == 0) {
            const bool attack = std::strcmp(argv[i + 1], "attack") == 0;
            if (!attack && std::strcmp(argv[i + 1], "plain") != 0) {
                return ToolCommand::usageError(kUsage);
            }
            player = attack ? BattleSim::Player::kDecideOnly : BattleSim::Player::kPlain;
            continue;
        }
        // A seed is any word of the generator's state; a slot one of the
        // save menu's; a group a record of the table, which the fight
        // checks against its count.
        const struct {
            const char* name;
            int32_t low;
            int32_t high;
            int32_t* value;
        } kNumbers[] = {
            {"--seed", INT32_MIN, INT32_MAX, &seed},
            {"--load", 0, kSaveSlotCount - 1, &slot},
            {"--encounter", 0, INT32_MAX, &group},
        };
        const auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                         [&](const auto& n) { return std::strcmp(argv[i], n.name) == 0; });
        std::int64_t value = 0;
        if (number == std::end(kNumbers) ||
            !ToolCommand::readValue("battle-sim", number->name, argv[i + 1], number->low, number->high, &value)) {
            return ToolCommand::usageError(kUsage);
        }
        *number->value = static_cast<int32_t>(value);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A problem is reported on standard error, never in a box to click.
    setenv("TARVIK_NO_MESSAGE_BOX", "1", 1);
    ToolCommand::refuseDataAsInput("battle-sim");

    Nml::Document document;
    std::string source;
    const Nml::Element& fight = readFight(argv[2], group < 0 ? "battle" : "encounter", document, source);
    Nml::Document beforeDocument;
    std::string beforeSource;
    const Nml::Element* before =
        beforePath ? &readFight(beforePath, "encounter", beforeDocument, beforeSource) : nullptr;
    if (chdir(argv[1]) != 0) {
        damaged(std::string(argv[1]) + ": " + std::strerror(errno));
    }

    std::string problem;
    int32_t code = BattleSim::kDamaged;
    {
        SimGame game(mixSeed(seed));
        if (!game.isReady()) {
            endWith(ToolCommand::kFatal, "no window to draw on (SDL video)");
        }
        if (slot < 0 || game.load(slot, problem)) {
            if (before) {
                code = BattleSim::fightEncounter(game, *before, beforeSource.c_str(), BattleSim::kAnyGroup, player,
                                                 problem, true);
            }
            const bool won = !before || (code == BattleSim::kEnded &&
                                         game.playState().variables().integerValue("battleResult") == 1);
            if (won) {
                code = group < 0 ? BattleSim::fight(game, fight, source.c_str(), player, problem)
                                 : BattleSim::fightEncounter(game, fight, source.c_str(), group, player, problem);
            }
        }
    }
    if (code == BattleSim::kDamaged) {
        damaged(problem);
    }
    return code;
}
