#include "DemoDataFixture.h"
#include "FakeDocuments.h"
#include "SeamDoubles.h"

#include "database/AbilityTable.h"
#include "database/Database.h"
#include "database/Defense.h"
#include "database/Enemy.h"
#include "database/EnemyTable.h"
#include "database/StateTable.h"
#include "database/ToolTable.h"
#include "database/UnitPicture.h"
#include "database/UnitPictureTable.h"
#include "database/values/ElementValues.h"
#include "database/values/StateFlags.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Document.h"
#include "interface/talk/TalkWindow.h"
#include "picture/container/Container.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using DemoDataTest = DemoDataFixture;

TEST_F(DemoDataTest, EveryTableLoads)
{
    const Database& database = *Database::instance();
    EXPECT_GT(database.states().count(), 0);
    EXPECT_LE(database.states().count(), StateFlags::kCount);
    EXPECT_GT(database.abilities().count(), 0);
    // Whether every tool's icon is among the GUI icon pictures is
    // data-check's to find, with the real pictures (DataCheckTest).
    EXPECT_GT(database.tools().count(), 0);
}

// A blow keeps 50 / (50 + total) of its damage, where the total is the
// enemy's element value plus what its status gives, and a total below 0
// counts as 0: a negative value there changes nothing. The demo writes its
// weaknesses as elements left out, so every value counts at every level.
TEST_F(DemoDataTest, EveryElementValueOfAnEnemyCounts)
{
    const Database::EnemyTable& enemies = Database::instance()->enemies();
    ASSERT_GT(enemies.count(), 0);
    std::string idle;
    for (int32_t i = 0; i < enemies.count(); ++i) {
        const Database::Enemy& enemy = *enemies.at(i);
        for (const int32_t level : {enemy.minimumLevel, enemy.maximumLevel}) {
            StatusValues status;
            enemy.statusAt(level, status);
            ElementValues total(enemy.defense.elements);
            total.addStatusDefense(status);
            for (int32_t e = 0; e < ElementValues::kCount; ++e) {
                if (total[e] < 0) {
                    idle += std::string(enemy.fullName.text()) + " at level " + std::to_string(level) + ": " +
                            TermTable::instance()->elementName(e) + " " + std::to_string(total[e]) + "\n";
                }
            }
        }
    }
    EXPECT_EQ(idle, "");
}

TEST_F(DemoDataTest, TheBattleFindsEveryStateItKnowsById)
{
    const int32_t ids[] = {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 205, 206, 301, 302};
    const Database::StateTable& states = Database::instance()->states();
    for (int32_t id : ids) {
        const int32_t index = states.indexOf(id, -1);
        EXPECT_EQ(states.at(index)->ID, id);
    }
}

// An instance is released once its model has finished, and the battle plays
// each motion on the unit's own instance: a motion that ends (a delay with
// no next model) would take the unit off the field for good.
TEST_F(DemoDataTest, NoUnitMotionEnds)
{
    using Motion = Picture::Model* (Database::UnitPicture::*)() const;
    const std::pair<const char*, Motion> motions[] = {
        {"stand", &Database::UnitPicture::standMotion},     {"walk", &Database::UnitPicture::walkMotion},
        {"scramble", &Database::UnitPicture::scrambleMotion}, {"damage", &Database::UnitPicture::damageMotion},
        {"pinch", &Database::UnitPicture::pinchMotion},     {"down", &Database::UnitPicture::downMotion},
        {"attack", &Database::UnitPicture::attackMotion},   {"magic", &Database::UnitPicture::magicMotion},
        {"swing", &Database::UnitPicture::swingMotion},     {"appear", &Database::UnitPicture::appearMotion},
    };
    const Database::UnitPictureTable& pictures = Database::instance()->unitPictures();
    ASSERT_GT(pictures.count(), 0);
    std::string ended;
    for (int32_t i = 0; i < pictures.count(); ++i) {
        const Database::UnitPicture& picture = *pictures.at(i);
        picture.load();
        for (const auto& [name, motion] : motions) {
            const Picture::Model* model = (picture.*motion)();
            if (model && model->isFinished(100000.0f) != 0) {
                ended += std::string(picture.file.text()) + " " + name + "\n";
            }
        }
        picture.release();
    }
    EXPECT_EQ(ended, "");
}

// Closing punctuation and small kana may not begin a shown line: a talk
// whose text wraps just before one reads as a stray mark at the start of the
// next line.
bool beginsWithClosingMark(const char* line)
{
    // Closing marks, the long-vowel mark, small kana and the ellipsis.
    static const char* const kMarks[] = {"。", "、", "，", "．", "！", "？", "」", "』", "）", "・", "ー",
                                         "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "ュ", "ョ", "ぁ", "ぃ",
                                         "ぅ", "ぇ", "ぉ", "ァ", "ィ", "ゥ", "ェ", "ォ", "…", "〜"};
    for (const char* mark : kMarks) {
        if (std::string(line).rfind(mark, 0) == 0) {
            return true;
        }
    }
    return line[0] == ',' || line[0] == '.' || line[0] == '!' || line[0] == '?';
}

void collectWrappedTalk(const Nml::Element& element, const std::string& document, TalkWindow& window,
                        std::string& found, int32_t& lines)
{
    if (std::string(element.nameText() ? element.nameText() : "") == "talk") {
        for (int32_t i = 0; i < element.attributeCount(); ++i) {
            const Nml::Attribute& line = *element.attribute(i);
            if (line.valueCount() != 2 || !line.value(1)[0]) {
                continue;
            }
            ++lines;
            window.clear();
            window.say(line.nameText()[0] == '0' ? 0 : 1, line.value(0), line.value(1));
            window.nextLine();
            const std::string shown = window.box().text().text();
            for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1)) {
                if (beginsWithClosingMark(shown.c_str() + at + 1)) {
                    found += document + ": " + line.value(1) + "\n";
                }
            }
        }
    }
    for (int32_t i = 0; i < element.childCount(); ++i) {
        collectWrappedTalk(*element.child(i), document, window, found, lines);
    }
}

// Every document of the tree, so a talk in any map, script or record is
// read as the talk window wraps it.
TEST_F(DemoDataTest, NoTalkLineWrapsBeforeAMarkThatCannotStartALine)
{
    // The talk window wraps by the size of its font, which the picture
    // manager's text writer holds.
    ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
    TalkWindow window;
    std::string found;
    int32_t lines = 0;
    int32_t endingLines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") {
            continue;
        }
        // Read as bytes: the names on disk are UTF-8, the file layer takes CP932.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Nml::Document document;
        ASSERT_TRUE(document.parse(text.c_str(), true)) << entry.path();
        const int32_t before = lines;
        collectWrappedTalk(document.root(), entry.path().string(), window, found, lines);
        if (entry.path().filename() == "shrine.txt") {
            endingLines += lines - before;
        }
    }
    EXPECT_GT(endingLines, 0) << "the ending's talk is read";
    EXPECT_GT(lines, 50);
    Picture::Manager::destroy();
    EXPECT_EQ(found, "");
}

// The effects a fight spawns into its pool and leaves there: each instance
// ends when its model has played, so a model that never ends (no delay)
// would stay in the fight for good, holding its slot, and shown when it
// does not fade (the revival's flames, the status marks). The needles are
// let go by their cast; the state icons are drawn over units, not spawned.
TEST_F(DemoDataTest, EveryEffectTheBattleSpawnsEnds)
{
    const char* const documents[] = {
        "src/picture/battle/status.txt",         "src/picture/battle/状態異常.txt",
        "src/picture/battle/スペル.txt",         "src/picture/battle/caution.txt",
        "src/picture/battle/技.txt",             "src/picture/battle/術.txt",
        "src/picture/battle/destroy.txt",        "src/picture/animation/common/hit.txt",
        "src/picture/animation/common/hitparticle.txt", "src/picture/animation/common/土煙.txt",
        "src/picture/animation/common/炎.txt",   "src/picture/animation/common/destroy.txt",
        "src/picture/animation/SP回復.txt",      "src/picture/animation/レーザー.txt",
        "src/picture/animation/bank/小爆発.txt", "src/picture/animation/bank/斬る.txt",
    };
    std::string endless;
    for (const char* path : documents) {
        Picture::Container pictures;
        pictures.load(path);
        EXPECT_GT(pictures.modelCount(), 0) << path;
        // A part is drawn as long as the model it belongs to.
        std::set<const Picture::Model*> parts;
        for (int32_t i = 0; i < pictures.modelCount(); ++i) {
            const Picture::Model& model = *pictures.model(i);
            for (int32_t j = 0; j < model.subModels.count(); ++j) {
                parts.insert(*model.subModels.element(j));
            }
        }
        for (int32_t i = 0; i < pictures.modelCount(); ++i) {
            const Picture::Model* model = pictures.model(i);
            if (parts.count(model) == 0 && model->isFinished(100000.0f) == 0) {
                endless += std::string(path) + " " + model->name.text() + "\n";
            }
        }
    }
    EXPECT_EQ(endless, "");
}

} // namespace
