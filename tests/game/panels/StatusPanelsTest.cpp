/*
 * Each test fills a value set, draws its panel once on a picture manager over the recording device
 * and compares the queued text requests with an expected list. The fixture's queued() turns the
 * requests back into the units the panels were drawn with, and addColumn() supplies the labels.
 * The whole vectors are compared, so text, position, colour and the order of the draws are all
 * pinned together.
 */
#include "RecordingManager.h"
#include "StringRendererImpl.h"

#include "database/values/BattleValues.h"
#include "database/values/ElementValues.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "interface/InterfaceServices.h"
#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kLabel = 0xffffff80u;
constexpr uint32_t kValue = 0xffc0c0c0u;
constexpr uint32_t kZero = 0xff010101u;
constexpr uint32_t kNegative = 0xffff8080u;
constexpr uint32_t kDecrease = 0xffff8888u;
constexpr uint32_t kIncrease = 0xff88ff88u;

// A queued text in virtual-screen units (the screen is 800 x 600, so a
// pixel is a unit).
struct Text {
    std::string text;
    int x;
    int y;
    uint32_t color;
    // The defaulted comparison covers all four members, so one unit of offset or one colour bit is
    // enough to fail a list comparison.
    bool operator==(const Text& other) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Text; otherwise failures print raw bytes.
void PrintTo(const Text& t, std::ostream* out)
{
    *out << "\"" << t.text << "\" at " << t.x << "," << t.y << " colour " << std::hex << t.color;
}

// The panels on an 800 x 600 picture manager over the recording device, with
// the fade cleared so that text shows, and the term table for the labels.
// The frames need the system pictures, which this test leaves out.
class StatusPanelsTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        TermTable::create();
        Picture::Manager::create(800, 600)->setFade(0);
    }

    // Undoes SetUp in reverse order, so the manager goes while the term table and the base fixture
    // still stand.
    void TearDown() override
    {
        Picture::Manager::destroy();
        TermTable::destroy();
        RecordingManager::TearDown();
    }

    std::vector<Text> queued() const
    {
        std::vector<Text> texts;
        for (const auto& request : Picture::Manager::instance()->textWriter().renderer().impl()->mRequests) {
            // Requests hold pixels from the upper left corner with y down, while panels are drawn
            // from the screen centre with y up. A request at 300,250 comes back as -100,50.
            texts.push_back({request.text, int(request.position.x) - 400, 300 - int(request.position.y), request.color});
        }
        return texts;
    }

    // The labels of a column: one per name, 20 units apart (font 1).
    static void addColumn(std::vector<Text>& texts, std::initializer_list<const char*> names, int x, int y)
    {
        // y is the function's own copy, so the caller's start stays put; it falls because y points
        // up. Eight names from 50 end at -90.
        for (const char* name : names) {
            texts.push_back({name, x, y, kLabel});
            y -= 20;
        }
    }
};

TEST_F(StatusPanelsTest, ElementValuesShowTheirSignInColor)
{
    ElementValues values;
    const int32_t cells[] = {5, 0, -3, 12, 0, 1, -1, 99};
    for (int32_t i = 0; i < 8; ++i) {
        values[i] = cells[i];
    }
    values.draw(-100, 50);
    std::vector<Text> expected;
    addColumn(expected, {"斬撃", "打撃", "射撃", "衝撃", "熱", "冷", "天", "地"}, -100, 50);
    const char* printed[] = {" 5", " 0", "-3", "12", " 0", " 1", "-1", "99"};
    const uint32_t colors[] = {kValue, kZero, kNegative, kValue, kZero, kValue, kNegative, kValue};
    for (int32_t i = 0; i < 8; ++i) {
        // Numbers start 64 units right of the labels (-100 + 64 = -36) and are padded to two
        // characters. They follow the whole label column in the list because the panel queues them
        // in that order.
        expected.push_back({printed[i], -36, 50 - 20 * i, colors[i]});
    }
    EXPECT_EQ(queued(), expected);
}

TEST_F(StatusPanelsTest, SkillLevelsShowMaxForThirtyOnly)
{
    SkillValues skills;
    // 30 and 31 stand side by side to show that Max is tied to the exact value and not to
    // everything from 30 up.
    skills[0] = 30;
    skills[1] = 31;
    skills[2] = 0;
    skills[3] = 7;
    skills.draw(10, 0);
    std::vector<Text> expected;
    addColumn(expected, {"魔法", "妖術", "神法", "機械"}, 10, 0);
    expected.push_back({"Max", 74, 0, kValue});
    expected.push_back({" 31", 74, -20, kValue});
    expected.push_back({"  0", 74, -40, kZero});
    expected.push_back({"  7", 74, -60, kValue});
    EXPECT_EQ(queued(), expected);
}

TEST_F(StatusPanelsTest, BattleValuesStandInOneColumn)
{
    BattleValues values;
    for (int32_t i = 0; i < 7; ++i) {
        // Gives 0, 11, 22 up to 66. The zero in the first row is expected in kValue, unlike the
        // zeros of the two panels above.
        values[i] = i * 11;
    }
    values.draw(0, 100);
    std::vector<Text> expected;
    addColumn(expected, {"Weapon", "Protector", "Attack", "Magic", "Speed", "Resist", "Charisma"}, 0, 100);
    for (int32_t i = 0; i < 7; ++i) {
        const std::string number = std::to_string(i * 11);
        // The padding count is unsigned, so this holds for numbers of at most three characters.
        // The numbers stand 80 units from the labels here, not 64.
        expected.push_back({std::string(3 - number.size(), ' ') + number, 80, 100 - 20 * i, kValue});
    }
    EXPECT_EQ(queued(), expected);
}

TEST_F(StatusPanelsTest, AComparisonShowsTheCurrentValueAndTheChange)
{
    StatusValues current;
    StatusValues next;
    current[0] = 120;
    next[0] = 150; // +30
    current[3] = 40;
    next[3] = 35; // -5
    current[5] = 9;
    next[5] = 9; // no change
    // The receiver holds the new values and the argument the current ones, so the change is
    // receiver minus argument.
    next.drawComparison(-200, 80, current);
    const std::vector<Text> texts = queued();
    const char* names[] = {"HP", "SP", "EP", "腕力", "敏捷", "体力", "知力", "精神"};
    std::vector<Text> expected;
    for (int32_t i = 0; i < 8; ++i) {
        const int y = 80 - 20 * i;
        const std::string number = std::to_string(current[i]);
        expected.push_back({names[i], -200, y, kLabel});
        expected.push_back({std::string(3 - number.size(), ' ') + number, -136, y, kValue});
        // A changed row adds two more requests, the sign and then the bare amount 8 units further
        // right; an equal row adds none. Requests go row by row here, not column by column.
        if (i == 0) {
            expected.push_back({"+", -104, y, kIncrease});
            expected.push_back({"30", -96, y, kIncrease});
        } else if (i == 3) {
            expected.push_back({"-", -104, y, kDecrease});
            expected.push_back({"5", -96, y, kDecrease});
        }
    }
    EXPECT_EQ(texts, expected);
}

} // namespace
