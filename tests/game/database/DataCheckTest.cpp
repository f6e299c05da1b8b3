#include "FileIOTestSupport.h"
#include "SpecialFiles.h"
#include "OggWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Whether the bytes are UTF-8 text: each lead byte followed by the
// continuation bytes it announces.
bool isUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
        }
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Everything data-check writes, its reports and the game's log and checks
// alike, is UTF-8 for the terminal, though the game's text is CP932.
Outcome runDataCheck(const fs::path& tree)
{
    // A check that hangs (on a pipe in a file's place) fails the test rather
    // than blocking it.
    const std::string command = std::string("timeout 120 '") + TARVIK_DATA_CHECK + "' '" + tree.string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return outcome;
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_TRUE(isUtf8(outcome.output)) << outcome.output;
    return outcome;
}

// A copy of the converted demo tree that a test may break.
class DataCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "data-check-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mTree = pattern;
        fs::copy(TARVIK_DATA_TREE, mTree, fs::copy_options::recursive);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(mTree, ignored);
    }

    // File names on disk stay UTF-8 (u8 literals); the documents are CP932,
    // as the compiler made the test's plain literals.
    fs::path file(const char8_t* relative) const { return mTree / fs::path(relative); }

    fs::path mTree;
};

// A file of the tree as the demo has it (or its absence), put back when the
// row that breaks it is done: the rows of a table share one copy of the tree
// and differ only in that file.
class KeptFile {
public:
    explicit KeptFile(fs::path path) : mPath(std::move(path)), mExisted(fs::is_regular_file(mPath))
    {
        if (mExisted) {
            std::ifstream in(mPath, std::ios::binary);
            mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ~KeptFile()
    {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
        if (mExisted) {
            std::ofstream(mPath, std::ios::binary) << mBytes;
        }
    }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    fs::path mPath;
    bool mExisted;
    std::string mBytes;
};

// The long tables run in slices, each taking every kSlices-th row from its
// own, so that ctest's shards of the program share them out.
constexpr size_t kSlices = 6;

class DataCheckTableTest : public DataCheckTest, public ::testing::WithParamInterface<size_t> {};

TEST_F(DataCheckTest, TheDemoTreeLoadsWhole)
{
    const Outcome outcome = runDataCheck(TARVIK_DATA_TREE);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    for (const char* table : {"unit pictures",
                              "states",
                              "abilities",
                              "tools",
                              "shells",
                              "enemies",
                              "races",
                              "sites",
                              "map files",
                              "functions",
                              "symbols",
                              "walls",
                              "chips",
                              "map objects",
                              "map textures",
                              "battle pictures",
                              "battle sound effects",
                              "skill sound lists",
                              "integer variables",
                              "music tracks",
                              "faces",
                              "picture documents",
                              "map documents"}) {
        EXPECT_NE(outcome.output.find(std::string(table) + " "), std::string::npos) << table;
    }
    EXPECT_NE(outcome.output.find("every table loads"), std::string::npos) << outcome.output;
}

// Every command the game's layers make and every function of the expressions
// is used by some document of the demo: a command or function is counted
// when a script or record the game loads builds it, not when its name stands
// in a text.
TEST_F(DataCheckTest, TheDemoUsesEveryScriptCommandAndExpressionFunction)
{
    const Outcome outcome = runDataCheck(TARVIK_DATA_TREE);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    for (const char* count : {"script commands ", "expression functions "}) {
        EXPECT_NE(outcome.output.find(count), std::string::npos) << outcome.output;
    }
    std::string unused;
    for (size_t at = outcome.output.find("no document uses "); at != std::string::npos;
         at = outcome.output.find("no document uses ", at + 1)) {
        unused += outcome.output.substr(at, outcome.output.find('\n', at) - at) + "\n";
    }
    EXPECT_EQ(unused, "");
}

TEST_P(DataCheckTableTest, TheFirstProblemIsNamedWithItsDocument)
{
    struct Case {
        const char8_t* document;
        const char* text; // null: the document is removed
        int status;
        const char8_t* message; // data-check writes its reports out in UTF-8
    };
    const Case cases[] = {
        {u8"src/picture/unit/list.txt", nullptr, 1, u8"can't open file! ( src/picture/unit/list.txt )"},
        {u8"src/picture/symbol/list.txt", "symbol{ name a; file a; float 0; }", 1,
         u8"src/picture/symbol/list.txt record 0: missing attribute \"reaction\""},
        {u8"src/picture/map/object/list.txt", "object{ number 3; file a; lighting 0; }", 1,
         u8"object number outside the list: \"3\""},
        {u8"src/sound/戦闘.txt", "se{ destroy destroy; }", 1, u8"no sound \"destroyBoss1\" in src/sound/"},
        {u8"src/picture/battle/毒.txt", "model{ name other; }", 1, u8"no model \"main\" in the battle picture"},
        {u8"src/system/systemsound.txt", "se{ saved saved; }", 1, u8"no sound \"cursorCancel\""},
        // The models the code looks up by their number.
        {u8"src/system/number.txt", "model{ name 0; } model{ name 1; } model{ name 2; } model{ name miss; }", 1,
         u8"no model \"3\" in src/system/number.txt, which the battle's damage digits looks up"},
        {u8"src/picture/animation/common/hitparticle.txt", "model{ name a; }", 1,
         u8"no model number 1 in the battle picture \"hitparticle\""},
        {u8"src/picture/gui/アイコン.txt", "", 1, u8"names an icon the GUI icon pictures lack"},
        {u8"src/picture/symbol/list.txt", "symbol{ name a; file; reaction 0; float 0; }", 1,
         u8"src/picture/symbol/list.txt record 0: attribute without a value \"file\""},
        // What the game would only load later.
        {u8"bgm/title.ogg", nullptr, 1, u8"has no file bgm/title.ogg"},
        {u8"bgm/title.ogg", "OggS and no more", 1, u8"bgm/title.ogg is no Ogg Vorbis stream"},
        {u8"src/picture/map/object/list.txt",
         "object{ number 0; file tree; lighting 0; } object{ number 0; file tree; lighting 0; }", 1,
         u8"two objects have the number 0"},
        {u8"src/data/map/link.txt", "site{ name クルメラ; folder world; link town,1,inm,0; }", 1,
         u8"leads to the map world/inm, which does not exist"},
        {u8"bgm/bgm.txt", "通常戦闘{ file battle; loop 0; crossFade 0; }", 1,
         u8"bgm/bgm.txt has no track \"ファンファーレ\", which the battle plays"},
        {u8"src/picture/animation/common/destroy.txt", "model{ name main; }", 1,
         u8"src/picture/animation/common/destroy.txt has no animation for the defeat animations"},
        {u8"src/picture/scene/草原.txt", "container{ file meadow/meadow.txt; model ground; model castle; }", 1,
         u8"meadow/meadow.txt has no model \"castle\""},
        {u8"src/data/map/world/field.txt",
         "script{ } start{ createSymbol{ name 道標; type 看板; position 99; angle 0; } }", 1,
         u8"src/data/map/world/field.fmf: no cell carries the number 99 of createSymbol 道標"},
        // A solid symbol made where the party is placed, or where another
        // solid one stands from the map's start on, would be moved off by
        // the field; a sign, a door and a chest stay where they are made.
        {u8"src/data/map/world/field.txt",
         "script{ } start{ createSymbol{ name 道標; type 看板; position 8; angle 0; } createDoor{ position 8; angle 0;"
         " key ; } createContainer{ position 8; money 1; } createSymbol{ name 旅人; position 8; angle 0; } }",
         1,
         u8"src/data/map/world/field.txt root/start/createSymbol makes 旅人 on the cell 8, where the party of the site "
         "風見の原 is placed"},
        {u8"src/data/map/world/field.txt",
         "script{ if{ 1; createSymbol{ name 旅人; position 20; angle 0; } } }"
         " start{ createSymbol{ name 道標; type 看板; position 20; angle 0; } createSymbol{ name 番人; position 20;"
         " angle 0; } }",
         1,
         u8"src/data/map/world/field.txt root/script/if/createSymbol makes 旅人 on the cell 20, where "
         "src/data/map/world/field.txt root/start/createSymbol makes 番人 stand from the map's start"},
        // Maps reached only through map documents are checked as well, with
        // the arrivals of their links and map changes, and a map's own
        // encounter table.
        {u8"src/data/map/world/forest.txt", "link 2,world/forest2,99; script{ } start{ }", 1,
         u8"src/data/map/world/forest2.fmf: no cell carries the number 99 of the arrival from "
         "src/data/map/world/forest.txt"},
        {u8"src/data/map/world/forest.txt", "scene src/picture/scene/霞.txt; script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt names the scene src/picture/scene/霞.txt, which does not exist"},
        {u8"src/data/map/world/forest.txt",
         "encounter{ scene 沼; frequency 100; group{ race 獣; } } script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt names the scene 沼, but src/picture/scene/沼.txt does not exist"},
        {u8"src/data/map/world/forest.txt",
         "encounter{ scene 森; frequency 100; group{ race 竜; } } script{ } start{ }", 1,
         u8"an encounter names no race:"},
        {u8"src/data/map/world/field.txt", "script{ changeMap{ file world/inn; position 99; } } start{ }", 1,
         u8"src/data/map/world/inn.fmf: no cell carries the number 99 of changeMap"},
        // Every script, made with every layer's commands.
        {u8"src/data/map/world/field.txt", "script{ leap{ far 1; } } start{ }", 1, u8"unknown command"},
        {u8"src/data/map/world/field.txt", "script{ increase{ name 未宣言; value 1; } } start{ }", 1,
         u8"undeclared variable"},
        {u8"src/data/encounter/script.txt", "if{ live(1)=0; over{ result 1; } } dance{ }", 1, u8"unknown command"},
        // A statement where a command is wanted, and a command's part it
        // reads past.
        {u8"src/data/map/world/field.txt", "script{ changeBGM; } start{ }", 1,
         u8"src/data/map/world/field.txt root/script: an attribute no reader takes: \"changeBGM\""},
        {u8"src/data/map/world/field.txt", "script{ } start{ changeBGM{ name 森; name 町; } }", 1,
         u8"src/data/map/world/field.txt root/start/changeBGM: an attribute written twice, of which the reader "
         "takes only the first: \"name\""},
        {u8"src/data/tool/薬草.txt", nullptr, 1, u8"src/data/tool/薬草.txt does not exist"},
        // A tool that a command names but the table lacks ends the game, as
        // every such lookup does, naming where it stands.
        {u8"src/data/map/world/field.txt", "script{ shop{ tool 無い品; } } start{ }", 1,
         u8"(no tool \"無い品\", named by src/data/map/world/field.txt root/script/shop)"},
        {u8"src/data/map/world/field.txt", "script{ getTool{ name 無い品; } } start{ }", 1,
         u8"(no tool \"無い品\", named by src/data/map/world/field.txt root/script/getTool)"},
        // Trees that the game would stop on or play wrongly.
        {u8"src/data/tool.txt", "tool{ name 薬草;\n help \x82; icon 薬; }", 1,
         u8"src/data/tool.txt line 2: the lead byte 0x82 is followed by 0x3b, which is no trail byte"},
        {u8"src/data/tool.txt", "\xEF\xBB\xBFtool{ name 薬草; icon 薬; price 8; }", 1,
         u8"src/data/tool.txt line 1: a UTF-8 byte-order mark heads the text"},
        {u8"src/data/encounter/script.txt", "", 1,
         u8"src/data/encounter/script.txt has no \"over\" command: no fight could end"},
        {u8"src/data/encounter/script.txt", "if{ =party(0); log{ 負け; } }", 1, u8"has no \"over\" command"},
        {u8"src/data/map/world/field.fmf", "cut short", 1,
         u8"src/data/map/world/field.fmf is no field map of 6 layers: its header or its length is wrong"},
        {u8"src/picture/map/list.txt", "", 1,
         u8"src/data/map/world/field.fmf: the cell (0, 0) has the chip (0, 0), which src/picture/map/list.txt lacks"},
        {u8"src/picture/map/object/list.txt", "", 1, u8"which src/picture/map/object/list.txt lacks"},
        // Every picture, texture, sound and track the game can reach.
        {u8"src/picture/map/chip/grass.tga", nullptr, 1,
         u8"src/picture/map/list.txt names src/picture/map/chip/grass.tga, which does not exist"},
        {u8"src/picture/map/wall/rock.tga", nullptr, 1,
         u8"src/picture/map/list.txt names src/picture/map/wall/rock.tga, which does not exist"},
        {u8"src/picture/title/title.tga", nullptr, 1,
         u8"src/picture/title/title.txt names src/picture/title/title.tga, which does not exist"},
        {u8"src/picture/title/title.txt", "include{ path src/picture/title/sky.txt; } model{ name main; }", 1,
         u8"src/picture/title/title.txt names src/picture/title/sky.txt, which does not exist"},
        {u8"src/picture/event/目覚め.txt", nullptr, 1,
         u8"src/data/map/world/opening.txt root/start/if/sceneAddContainer names the picture "
         "src/picture/event/目覚め.txt, which does not exist"},
        {u8"src/picture/unit/list.txt", "", 1,
         u8"the character \"旅人ロウネ\" names the picture \"ロウネ\", which src/picture/unit/list.txt lacks"},
        {u8"se/cancel.wav", "RIFF and no more", 1,
         u8"src/system/systemsound.txt: the sound \"cursorCancel\" is no WAV file of 8- or 16-bit PCM"},
        {u8"se/beam.wav", "not a wave", 1, u8"src/sound/list.txt (レーザー): the sound \"beam\" is no WAV file"},
        {u8"src/data/map/world/field.txt", "script{ changeBGM{ name 無い曲; } } start{ }", 1,
         u8"src/data/map/world/field.txt root/script/changeBGM plays the track \"無い曲\", which bgm/bgm.txt lacks"},
        {u8"src/data/map/world/field.txt", "script{ if{ =flag(x)+)))(((*/ 1/0; log{ x; } } } start{ }", 1,
         u8"src/data/map/world/field.txt root/script/if: a malformed expression (a ')' closes nothing) "
         "\"=flag(x)+)))(((*/\""},
        // Maps the game would play without their script, or show nothing of
        // for ever.
        {u8"src/data/map/world/opening.txt", "", 1,
         u8"src/data/map/world/opening.txt is missing, empty or unreadable: the map would have no script, start nor "
         "links"},
        {u8"src/data/map/world/opening.txt", "start{ if{ 1; changeMap{ file world/opening; position 9; } } }", 1,
         u8"src/data/map/world/opening.txt root/start/if/changeMap changes to the map being entered"},
        {u8"src/data/map/world/opening.txt", "start{ if{ 1; changeScene{ name オープニング; } } }", 1,
         u8"src/data/map/world/opening.txt root/start/if/changeScene changes to the map being entered"},
        {u8"src/data/map/world/forest2.txt", "link 0,world/forest,10; link 8,world/forest,2; script{ } start{ }", 1,
         u8"in src/data/map/world/forest.txt sends the party round for ever"},
        // An end that holds at a fight's first check, with both sides standing.
        {u8"src/data/encounter/script.txt", "if{ party(0); over{ result -1; } } if{ =party(1); over{ result 1; } }",
         1,
         u8"src/data/encounter/script.txt root/if/over ends every fight before its first turn: its conditions hold "
         "while the party and the enemies all stand"},
        {u8"src/data/encounter/script.txt",
         "if{ =party(0){ over{ result -1; } } else{ over{ result 1; } } }", 1,
         u8"src/data/encounter/script.txt root/if/else/over ends every fight before its first turn"},
        // Paths that would leave the game's folder.
        {u8"src/picture/title/title.txt", "include{ file ../../../../outside.txt; } model{ name main; }", 1,
         u8"src/picture/title/title.txt names ../outside.txt, which leaves the game's folder"},
        {u8"src/picture/title/title.txt", "texture{ name t; file ../../../../outside/x; } model{ name main; }", 1,
         u8"src/picture/title/title.txt names src/picture/title/../../../../outside/x.tga, which leaves the game's "
         "folder"},
        {u8"src/data/map/list.txt",
         "site{ name オープニング; file ../../../outside; BGM 目覚め; position 9; save 0; encounter{ none; } }", 1,
         u8"src/data/map/list.txt record 0: a file outside the game's folder \"../../../outside\""},
        // A file that a script runs loads only when it first runs.
        {u8"src/data/tool/薬草.txt", "run{ src/data/tool/none.txt; }", 1,
         u8"the run of src/data/tool/none.txt does not exist"},
        // Parts of a picture the game would leave out.
        {u8"src/picture/title/title.txt",
         "batch{ name sky; type polygon; parameter{ vertex 4096; } } model{ name main; }", 1,
         u8"ShapeBuilder : shape needs more than 4096 vertices or 4096 indices, left out! "
         "( src/picture/title/title.txt )"},
        // Numbers of a picture by their declarations, where a spelling
        // read as another value: 4294967302 corners as six.
        {u8"src/picture/title/title.txt",
         "batch{ name sky; type polygon; parameter{ vertex 4294967302; } } model{ name main; }", 1,
         u8"Picture : batch.parameter a number out of range in \"vertex\": \"4294967302\", left out "
         "( src/picture/title/title.txt )"},
        {u8"src/picture/title/title.txt",
         "batch{ name sky; type polygon; parameter{ vertex 4097; } } model{ name main; }", 1,
         u8"Picture : batch.parameter \"vertex\" outside 0 to 4096: \"4097\", left out"},
        {u8"src/picture/title/title.txt", "batch{ name sky; rotate 0,3601,0; } model{ name main; }", 1,
         u8"Picture : batch \"rotate\" outside -3600 to 3600: \"3601\""},
        {u8"src/picture/title/title.txt", "batch{ name sky; color x1ffffffff; } model{ name main; }", 1,
         u8"Picture : batch a number out of range in \"color\": \"x1ffffffff\""},
        {u8"src/picture/title/title.txt",
         "animation{ name a; position{ z{ key{ value 0; delay -5; } key{ value 1; } } } } model{ name main; }", 1,
         u8"Picture : curve \"delay\" outside 0 to 1000000: \"-5\", left out"},
        {u8"src/picture/title/title.txt",
         "animation{ name a; position{ z{ key{ value 0; delay 999999999999999999999999999999; } key{ value 1; } } } }"
         " model{ name main; }",
         1, u8"Picture : curve a number out of range in \"delay\""},
        {u8"src/picture/title/title.txt", "model{ name main; circuit{ frame{ delay 3000000000; } } }", 1,
         u8"Picture : model.circuit.frame a number out of range in \"delay\": \"3000000000\", left out "
         "( src/picture/title/title.txt )"},
        {u8"src/picture/title/title.txt", "materials{ name m; blendMode 6; } model{ name main; }", 1,
         u8"Picture : materials \"blendMode\" outside -1 to 5: \"6\""},
        {u8"src/picture/title/title.txt", "include{ file title.txt; } model{ name main; }", 1,
         u8"include cycle, not read again ( src/picture/title/title.txt )"},
        {u8"src/picture/title/title.txt", "model{ name main; circuit{ frame{ delay 2147483647*1000; } } }", 1,
         u8"Picture : model.circuit.frame a number out of range in \"delay\": \"2147483647*1000\""},
        // A script that runs itself six times over is searched for its
        // "over" once.
        {u8"src/data/encounter/script.txt", "if{ party(0); run{ src/data/encounter/script.txt; } } if{ party(1); run{ src/data/encounter/script.txt; } } if{ party(2); run{ src/data/encounter/script.txt; } } if{ party(3); run{ src/data/encounter/script.txt; } } if{ party(4); run{ src/data/encounter/script.txt; } } if{ party(5); run{ src/data/encounter/script.txt; } }", 1,
         u8"src/data/encounter/script.txt has no \"over\" command"},
        // Numbers that the lenient reader would take as some other number.
        {u8"bgm/bgm.txt", "タイトル{ file title; loop 4.5; }", 1,
         u8"bgm/bgm.txt track \"タイトル\": not a number in \"loop\": \"4.5\""},
        {u8"bgm/bgm.txt", "タイトル{ file title; loop 4; crossFade 1e9; }", 1,
         u8"bgm/bgm.txt track \"タイトル\": not a number in \"crossFade\": \"1e9\""},
        {u8"src/data/map/world/field.txt", "script{ sleep{ value 1.5; } } start{ }", 1,
         u8"src/data/map/world/field.txt root/script/sleep: not a number in \"value\": \"1.5\""},
        {u8"src/data/map/world/field.txt", "script{ } start{ createSymbol{ name 道標; type 看板; position 20; angle 1.5; } }",
         1, u8"root/start/createSymbol: not a number in \"angle\": \"1.5\""},
        // Numbers past the range of what they stand for.
        {u8"src/data/map/world/field.txt",
         "script{ move{ name 道標; command{ name move; time 30; parameter 0,2147483647; } } } start{ }", 1,
         u8"src/data/map/world/field.txt root/script/move/command: a step is cut to 2 cells either way in "
         "\"parameter\""},
        {u8"src/data/map/world/field.txt", "script{ setAngle{ value -2147483648; } } start{ }", 1,
         u8"root/script/setAngle: value lies outside -12 to 12"},
        {u8"src/data/map/list.txt",
         "site{ name オープニング; file world/opening; BGM 目覚め; position 9; save 0; angle 2147483647; encounter{ none; } }",
         1, u8"src/data/map/list.txt record 0: \"angle\" outside -360 to 360: \"2147483647\""},
        {u8"src/data/encounter/script.txt", "if{ =party(0); over{ result 99999999999; } }", 1,
         u8"src/data/encounter/script.txt root/if/over: a number out of range in \"result\": \"99999999999\""},
        // Every folder of scripts, by the commands' own declarations.
        {u8"src/data/encounter/script.txt", "if{ =party(0); over{ result 2; } } if{ =party(1); over{ result 1; } }", 1,
         u8"src/data/encounter/script.txt root/if/over: result lies outside -1 to 1 (the ending: 1 a win, 0 a break, "
         "-1 the game's end): \"2\""},
        {u8"src/data/tool/薬草.txt", "recover{ } sleep{ value 3601; }", 1,
         u8"src/data/tool/薬草.txt root/sleep: value lies outside 0 to 3600"},
        {u8"src/data/map/world/field.txt", "script{ } start{ createSymbol{ name 道標; type 看板; position -1; angle 0; } }",
         1, u8"src/data/map/world/field.txt root/start/createSymbol: position lies outside 0 to 2147483647"},
        {u8"src/data/map/world/forest.txt", "link 2.5,world/field,20; script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt: not a number in \"link\": \"2.5\""},
        // A map's own numbers, which the game would leave out.
        {u8"src/data/map/world/forest.txt", "angle 361; script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt: \"angle\" outside -360 to 360: \"361\""},
        {u8"src/data/map/world/forest.txt", "save 3; script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt: \"save\" outside 0 to 2: \"3\""},
        // A file that leaves the game's folder, named with its record.
        {u8"src/data/map/link.txt", "site{ name クルメラ; folder world; link ../town,1,inm,0; }", 1,
         u8"src/data/map/link.txt record 0: a file outside the game's folder \"../town\""},
        {u8"src/picture/unit/list.txt", "ロウネ ../wanderer,64;", 1,
         u8"src/picture/unit/list.txt record 0: a file outside the game's folder \"../wanderer\""},
        {u8"bgm/bgm.txt", "通常戦闘{ file ../battle; loop 0; crossFade 0; }", 1,
         u8"the file of track \"通常戦闘\" leaves the game's folder"},
        {u8"src/face/face.txt", "face{ name アルト; file ../../alto; }", 1,
         u8"the file of face \"アルト\" leaves the game's folder"},
        {u8"src/picture/scene/草原.txt", "container{ file ../../../../meadow.txt; model ground; }", 1,
         u8"src/picture/scene/草原.txt names ../../../../meadow.txt, which leaves the game's folder"},
        // Parts of a map document the field reads past.
        {u8"src/data/map/world/forest.txt", "link{ 2,world/forest2,8; } script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt: an element no reader takes: \"link\""},
        {u8"src/data/map/world/forest.txt", "script{ } start;", 1,
         u8"src/data/map/world/forest.txt: an attribute no reader takes: \"start\""},
        {u8"src/data/map/world/forest.txt", "script{ } start{ } script{ }", 1,
         u8"src/data/map/world/forest.txt: an element written twice, of which the reader takes only the first: "
         "\"script\""},
        {u8"src/data/map/world/forest.txt",
         "encounter{ scene 森; frequency 100; group{ race 虫; rnk 50; } } script{ } start{ }", 1,
         u8"src/data/map/world/forest.txt: encounter/group: an attribute no reader takes: \"rnk\""},
    };
    for (size_t row = GetParam(); row < std::size(cases); row += kSlices) {
        const Case& c = cases[row];
        SCOPED_TRACE(file(c.document).string());
        const KeptFile kept(file(c.document));
        if (c.text) {
            std::ofstream(file(c.document), std::ios::binary) << c.text;
        } else {
            fs::remove(file(c.document));
        }
        const Outcome outcome = runDataCheck(mTree);
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        EXPECT_NE(outcome.output.find(reinterpret_cast<const char*>(c.message)), std::string::npos) << outcome.output;
    }
}

// A texture that is there but that the game would show nothing of: the
// reader refuses one cut short (or empty) or larger than the device takes, and
// writes no texel of an image type or a depth it does not know.
TEST_F(DataCheckTest, TexturesTheGameShowsNothingOfAreRefusedNamingTheDocument)
{
    // An 18-byte header: the image type, the colour-map entry bits, the
    // sides and the depth.
    const auto tga = [](int type, int entryBits, int width, int height, int depth, size_t pixelBytes) {
        std::string bytes(18 + pixelBytes, '\0');
        bytes[2] = static_cast<char>(type);
        bytes[7] = static_cast<char>(entryBits);
        bytes[12] = static_cast<char>(width & 255);
        bytes[13] = static_cast<char>(width >> 8);
        bytes[14] = static_cast<char>(height & 255);
        bytes[15] = static_cast<char>(height >> 8);
        bytes[16] = static_cast<char>(depth);
        bytes[17] = 0x20;
        return bytes;
    };
    const struct {
        const char8_t* texture;
        std::string bytes;
        const char8_t* message;
    } cases[] = {
        {u8"src/picture/map/chip/grass.tga", tga(2, 0, 4, 4, 24, 10),
         u8"src/picture/map/list.txt names src/picture/map/chip/grass.tga, which the texture reader refuses"},
        {u8"src/face/alto.tga", tga(2, 0, 65535, 1, 24, 0),
         u8"the face \"アルト\" has the picture src/face/alto.tga, which the texture reader refuses"},
        {u8"src/picture/title/title.tga", tga(2, 0, 2, 2, 4, 4),
         u8"src/picture/title/title.tga, a TGA of 4 bits a pixel, of which the texture reader writes no texel"},
        // One colour-map entry of two bytes, then four pixels naming it.
        {u8"src/picture/title/title.tga",
         [&] {
             std::string bytes = tga(1, 16, 2, 2, 8, 2 + 4);
             bytes[5] = 1;
             return bytes;
         }(),
         u8"src/picture/title/title.tga, a TGA of 8 bits a pixel with colour-map entries of 16 bits, of which the "
         u8"texture reader writes no texel"},
        {u8"src/picture/title/title.tga", tga(4, 0, 2, 2, 24, 12),
         u8"src/picture/title/title.tga, a TGA of the image type 4, which the texture reader knows none of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(file(c.texture).string());
        const KeptFile kept(file(c.texture));
        std::ofstream(file(c.texture), std::ios::binary) << c.bytes;
        const Outcome outcome = runDataCheck(mTree);
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(reinterpret_cast<const char*>(c.message)), std::string::npos) << outcome.output;
    }
}

// A track that is there but that the music would play short, or not at all.
TEST_F(DataCheckTest, TracksTheMusicCannotPlayAreRefusedNamingTheTrack)
{
    std::ifstream in(file(u8"bgm/title.ogg"), std::ios::binary);
    const std::string title((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto ogg = [](int rate, int channels, size_t frames) {
        SoundMaker::Pcm pcm;
        pcm.rate = rate;
        pcm.channels = channels;
        pcm.samples.assign(frames * size_t(channels), 1000);
        const std::vector<unsigned char> bytes = SoundMaker::oggFile(pcm);
        return std::string(bytes.begin(), bytes.end());
    };
    const struct {
        std::string bytes;
        const char8_t* message;
    } cases[] = {
        {title.substr(0, title.size() / 2),
         u8"the track \"タイトル\" of bgm/bgm.txt: bgm/title.ogg is cut short: its last page does not end the stream"},
        {ogg(44100, 1, 0), u8"the track \"タイトル\" of bgm/bgm.txt: bgm/title.ogg holds no sample"},
        {ogg(44100, 3, 44100),
         u8"bgm/title.ogg has 3 channels at 44100 Hz, which the music does not play (1 or 2 at 8000 to 192000 Hz)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.message));
        ASSERT_FALSE(c.bytes.empty());
        TearDown();
        SetUp();
        std::ofstream(file(u8"bgm/title.ogg"), std::ios::binary) << c.bytes;
        const Outcome outcome = runDataCheck(mTree);
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(reinterpret_cast<const char*>(c.message)), std::string::npos) << outcome.output;
    }
}

// A NUL would end the document early, dropping the records after it.
TEST_F(DataCheckTest, ANulByteInADocumentIsRefusedNamingItsLine)
{
    const fs::path tools = file(u8"src/data/tool.txt");
    std::ifstream in(tools, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const long line = std::count(text.begin(), text.end(), '\n') + 2;
    text += std::string("\n") + '\0' + "tool{ name 壊れ; icon 薬; price 5; }\n";
    std::ofstream(tools, std::ios::binary) << text;
    const Outcome outcome = runDataCheck(mTree);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("src/data/tool.txt line " + std::to_string(line) + ": NUL byte ends the text early"),
              std::string::npos)
        << outcome.output;
}

// Whichever line ends an editor writes, CR LF, LF or CR alone, the document
// reads alike: a CR alone would otherwise leave a comment open to the end.
TEST_F(DataCheckTest, CrOnlyLineEndsReadAsLines)
{
    const fs::path tools = file(u8"src/data/tool.txt");
    std::ifstream in(tools, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_NE(text.find("//"), std::string::npos);
    const Outcome before = runDataCheck(mTree);
    std::replace(text.begin(), text.end(), '\n', '\r');
    std::ofstream(tools, std::ios::binary) << text;
    const Outcome after = runDataCheck(mTree);
    EXPECT_EQ(after.status, 0) << after.output;
    const size_t count = before.output.find("tools ");
    ASSERT_NE(count, std::string::npos) << before.output;
    const std::string line = before.output.substr(count, before.output.find('\n', count) - count);
    EXPECT_NE(after.output.find(line), std::string::npos) << after.output;
}

// Each document of an include chain waits on the stack while the next is
// read: a chain too deep is refused, naming the first document left out.
TEST_F(DataCheckTest, AnIncludeChainTooDeepIsRefusedNamingTheDocument)
{
    std::ofstream(file(u8"src/picture/title/title.txt"), std::ios::binary)
        << "include{ file chain/1.txt; } model{ name main; }";
    fs::create_directories(file(u8"src/picture/title/chain"));
    for (int i = 1; i <= 70; ++i) {
        std::ofstream(file(u8"src/picture/title/chain") / (std::to_string(i) + ".txt"), std::ios::binary)
            << "include{ file " << i + 1 << ".txt; }";
    }
    const Outcome outcome = runDataCheck(mTree);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("includes nested more than 64 deep, not read ( src/picture/title/chain/64.txt )"),
              std::string::npos)
        << outcome.output;
}

// Whatever stands in the place of "config.ini" or of a data file, the check
// ends: the configuration reads as the defaults, and a data file that is no
// file to read is missing, which stops the game naming it.
TEST_F(DataCheckTest, SpecialFilesAreRefusedWithoutBlocking)
{
    for (const SpecialFiles::Row& row : SpecialFiles::kRows) {
        SCOPED_TRACE(row.name);
        const KeptFile keptConfiguration(mTree / "config.ini");
        const KeptFile keptTools(file(u8"src/data/tool.txt"));
        SpecialFiles::plant((mTree / "config.ini").string(), row.kind, int64_t(1) << 31);
        SpecialFiles::plant(file(u8"src/data/tool.txt").string(), row.kind, int64_t(1) << 31);
        const Outcome outcome = runDataCheck(mTree);
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_NE(outcome.output.find("can't open file! ( src/data/tool.txt )"), std::string::npos) << outcome.output;
        const bool refused = row.kind != SpecialFiles::Kind::Missing;
        EXPECT_EQ(outcome.output.find("not read ( config.ini )") != std::string::npos, refused) << outcome.output;
    }
}

// A document larger than the game reads of its kind is one the game passes
// over, here for the archive's table of the same name: the tree is refused,
// naming the file and the limit.
TEST_F(DataCheckTest, ADocumentLargerThanTheGameReadsIsRefusedNamingTheLimit)
{
    const fs::path enemies = file(u8"src/data/enemy.txt");
    const std::string bytes = FileIOTest::readFile(enemies.string());
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const std::string name = "src\\data\\enemy.txt";
    FileIOTest::writeFile((mTree / "qeme.dat").string(),
                          FileIOTest::archiveOf(bytes, {{0, size, size, size, uint32_t(name.size()), name}}));
    // A sparse tail, never read.
    fs::resize_file(enemies, 31 << 20);
    const Outcome outcome = runDataCheck(mTree);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("data-check: src/data/enemy.txt is larger than the 16777216 bytes the game reads of "
                                  "its kind"),
              std::string::npos)
        << outcome.output;
}

// Values that load but that the game would then use against their sense,
// each in a record added to the demo's document (or a map document of its
// own): the tree is refused, naming the record.
TEST_P(DataCheckTableTest, DamagedValuesAreRefusedNamingTheRecord)
{
    struct Case {
        const char8_t* document;
        bool append; // else the document is replaced
        const char* text;
        int status;
        std::string message; // data-check writes its reports out in UTF-8
        bool inRecord = true; // the report names a record of an appended text
    };
    const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
    const Case cases[] = {
        {u8"src/data/enemy.txt", true, "enemy{ name 壊れ; level 1; status{ 腕力 5; } defense{ } ability 攻撃; }", 1,
         utf8(u8"a status HP of 0 or below for the enemy \"壊れ\"")},
        {u8"src/data/enemy.txt", true, "enemy{ name 壊れ; level 1; status{ HP 0; } defense{ } ability 攻撃; }", 1,
         "\"HP\" outside 1 to 9999: \"0\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ }"
         " number 1000; action{ number 1000; action{ number 1000; ability 攻撃; } } }",
         1, "\"number\" outside 0 to 16: \"1000\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ } ability 攻撃;"
         " metamorphose{ name 壊れ; expression 1; } }",
         1, utf8(u8"metamorphoses lead back to the enemy itself: \"壊れ\"")},
        // The game keeps the bound 100 and plays on; the checker refuses.
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ } action{ ability 攻撃; HP 50; } }", 1,
         utf8(u8"a behaviour \"HP\" without its upper bound (100 is kept) in the enemy \"壊れ\"")},
        {u8"src/data/ability.txt", true,
         "ability{ name 壊れ; power{ } attack{ } auto{ accuracy 100; parry 150; target 接触; } }", 1,
         "\"parry\" outside 0 to 100: \"150\""},
        {u8"src/data/ability.txt", true,
         "ability{ name 壊れ; power{ } attack{ } auto{ accuracy 100; parry 0; target 接触; condition{ HP 50; } } }", 1,
         utf8(u8"a trigger's \"HP\" without its upper bound (100 is kept) in the ability \"壊れ\"")},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price -5; }", 1,
         "\"price\" outside 0 to 99999999: \"-5\""},
        {u8"src/data/map/world/forest.txt", false,
         "encounter{ scene 森; frequency 100; group{ member 霧の羽虫,9,9; } } script{ } start{ }", 1,
         "src/data/map/world/forest.txt: \"member\" outside 0 to 2: \"9\""},
        {u8"src/data/map/world/forest.txt", false,
         "encounter{ scene 森; frequency 100; group{ member 霧の羽虫,-3,40; } } script{ } start{ }", 1,
         "src/data/map/world/forest.txt: \"member\" outside 0 to 2: \"-3\""},
        {u8"src/data/map/world/forest.txt", false,
         "encounter{ scene 森; frequency 100; group{ race 虫; priority 0; } group{ race 影; priority 0; } }"
         " script{ } start{ }",
         1, "src/data/map/world/forest.txt: every group of the encounter has the priority \"0\""},
        {u8"src/data/map/world/field.txt", false, "script{ getTool{ name; } } start{ }", 1,
         "field.txt root/script/getTool: an empty tool name in the attribute \"name\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ } action{ ability 攻撃; expression turn()+; } }", 1,
         utf8(u8"a malformed expression (an operator has no operand) \"turn()+\"")},
        // A table with neither groups nor "none" is an empty one.
        {u8"src/data/map/world/forest.txt", false, "encounter{ } script{ } start{ }", 0, "every table loads"},
        // Numbers the reader cannot hold, and values past the bounds that
        // keep a fight's arithmetic inside the int range.
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 99999999999999999999; }", 1,
         "a number out of range in \"price\": \"99999999999999999999\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 剣; price 5; attack 1e999; }", 1,
         "not a number in \"attack\": \"1e999\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 100000000; }", 1,
         "\"price\" outside 0 to 99999999: \"100000000\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ } ability 攻撃; drop 薬草,-5; }", 1,
         "\"drop\" outside 0 to 100: \"-5\""},
        {u8"src/data/ability.txt", true,
         "ability{ name 壊れ; power{ } attack{ } auto{ accuracy 101; parry 0; target 接触; } }", 1,
         "\"accuracy\" outside 0 to 100: \"101\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 剣; price 5; attack 2147483647; }", 1,
         "\"attack\" outside 0 to 9999: \"2147483647\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 剣; price 5; status{ 腕力 -10000; } }", 1,
         utf8(u8"\"腕力\" outside -9999 to 9999: \"-10000\"")},
        {u8"src/data/ability.txt", true, "ability{ name 壊れ; cost -2147483648,-2147483648; power{ } attack{ } }", 1,
         "\"cost\" outside 0 to 9999: \"-2147483648\""},
        {u8"src/data/ability.txt", true, "ability{ name 壊れ; recoil 2147483647; power{ } attack{ } }", 1,
         "\"recoil\" outside 0 to 99: \"2147483647\""},
        {u8"src/data/ability.txt", true, "ability{ name 壊れ; power{ status Attack,10000; } attack{ } }", 1,
         "\"status\" outside 0 to 9999: \"10000\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; 敏捷 2147483647; } defense{ } ability 攻撃; }", 1,
         utf8(u8"\"敏捷\" outside -9999 to 9999: \"2147483647\"")},
        {u8"src/data/enemy.txt", true, "enemy{ name 壊れ; level 1,101; status{ HP 5; } defense{ } ability 攻撃; }", 1,
         "\"level\" outside 0 to 100: \"101\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ element{ 熱 1000; } } ability 攻撃; }", 1,
         utf8(u8"\"熱\" outside -999 to 999: \"1000\"")},
        {u8"src/data/shell.txt", true,
         "shell{ name 壊れ; status{ status{ HP 10000; } } startingStatus{ status{ HP 5; } } }", 1,
         "\"HP\" outside 0 to 9999: \"10000\""},
        {u8"src/data/state.txt", true, "state{ name 壊れ; ID 1; timer 100; }", 1, "\"timer\" outside 0 to 99: \"100\""},
        // A second record of a name, or a state of the same ID and parameter,
        // is never found: the lookups return the first.
        {u8"src/data/tool.txt", true, "tool{ name 薬草; icon 薬; price 5; }", 1, utf8(u8"has already: \"薬草\"")},
        {u8"src/data/enemy.txt", true, "enemy{ name 野ネズミ; level 1; status{ HP 5; } defense{ } ability 攻撃; }", 1,
         utf8(u8"has already: \"野ネズミ\"")},
        {u8"src/data/ability.txt", true, "ability{ name 攻撃; power{ } attack{ } }", 1,
         utf8(u8"has already: \"攻撃\"")},
        {u8"src/data/state.txt", true, "state{ name 別の毒; ID 101; }", 1,
         "an ID and parameter that the record 12 has already: \"101,0\""},
        // Parts the reader reads past, so that the record plays without them.
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 5; status 知力,5; }", 1,
         "tool: an attribute no reader takes: \"status\""},
        {u8"src/data/ability.txt", true, "ability{ name 壊れ; power{ } attack{ } cost{ 5; } }", 1,
         "ability: an element no reader takes: \"cost\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 5; status{ status{ 知力 5; } } }", 1,
         "tool/status: an element no reader takes: \"status\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 5; tool{ name 中; icon 薬; price 5; } }", 1,
         "tool: an element no reader takes: \"tool\""},
        {u8"src/data/tool.txt", true, "tool{ name 壊れ; icon 薬; price 5; price 7; }", 1,
         "tool: an attribute written twice, of which the reader takes only the first: \"price\""},
        {u8"src/data/enemy.txt", true,
         "enemy{ name 壊れ; level 1; status{ HP 5; } defense{ } ability 攻撃; status{ HP 9; } }", 1,
         "enemy: an element written twice, of which the reader takes only the first: \"status\""},
        {u8"src/data/tool.txt", true, "{ name 壊れ; icon 薬; price 5; }", 1,
         "src/data/tool.txt: an element that is no \"tool\" record, which no reader takes: \"\"", false},
        {u8"src/data/state.txt", true, "name 壊れ; ID 1;", 1,
         "src/data/state.txt: an attribute outside every record, which no reader takes: \"name\"", false},
        // A track's numbers within their bounds, and within the track; a
        // factor louder than the loudest plays, and is told of.
        {u8"bgm/bgm.txt", true, "試し{ file title; loop 4; volume 25; }", 0,
         utf8(u8"data-check: warning: the track \"試し\" of bgm/bgm.txt has the volume factor 25, which sounds as 10\n"),
         false},
        {u8"bgm/bgm.txt", true, "試し{ file title; loop 4; volume -1/10; }", 1,
         utf8(u8"bgm/bgm.txt track \"試し\": \"volume\" outside 0 to 2147483647: \"-1/10\""), false},
        {u8"bgm/bgm.txt", true, "試し{ file title; loop -1; }", 1, "\"loop\" outside 0 to 3600: \"-1\"", false},
        {u8"bgm/bgm.txt", true, "試し{ file title; loop 0; crossFade 3601; }", 1,
         "\"crossFade\" outside 0 to 3600: \"3601\"", false},
        {u8"bgm/bgm.txt", true, "試し{ file title; loop 3600; }", 1,
         utf8(u8"the track \"試し\" of bgm/bgm.txt loops at 3600.00 s, at or past the end of its "), false},
        {u8"bgm/bgm.txt", true, "試し{ file title; loop 4; crossFade 3000; }", 1,
         utf8(u8"the track \"試し\" of bgm/bgm.txt cross-fades over 3000.00 s, longer than the "), false},
    };
    for (size_t row = GetParam(); row < std::size(cases); row += kSlices) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.text);
        const KeptFile kept(file(c.document));
        std::ofstream out(file(c.document), c.append ? std::ios::binary | std::ios::app : std::ios::binary);
        out << "\n" << c.text << "\n";
        out.close();
        const Outcome outcome = runDataCheck(mTree);
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
        if (c.append && c.inRecord) {
            EXPECT_NE(outcome.output.find(std::string(reinterpret_cast<const char*>(c.document)) + " record "),
                      std::string::npos)
                << outcome.output;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, DataCheckTableTest, ::testing::Range(size_t(0), kSlices));

} // namespace
