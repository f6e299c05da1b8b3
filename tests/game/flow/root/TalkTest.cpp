#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/talk/Face.h"
#include "interface/talk/TalkWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kVillage = "src/data/map/world/town.txt";
// ロウネ's line, put before the village's own start script, and a flag for
// the script's going on once she has been read.
constexpr const char* kTalk = "\ttalk{ 0 ロウネ,……ここは、どこの村だろう; close 1; }\n\tflagOn{ name 村を見た; }\n";
constexpr const char* kLine = "……ここは、どこの村だろう";
// Frames from the line's coming up to the screenshot: the face has lit up,
// the line has typed out and the fade-in is over.
constexpr int kShown = 45;

PlayState* playState()
{
    Sequence* sequence = Sequence::instance();
    return sequence ? sequence->runningPlayState() : nullptr;
}

// A new game enters the village, whose start script speaks first: the line
// types out beside ロウネ's face and stays until x reads it, which closes the
// window and lets the script go on. What the player sees is compared with a
// reference made from a run and looked at.
TEST(WholeGameTalk, ALineWithAFaceTypesOutAndXClosesIt)
{
    GameDriver driver;
    std::string village = driver.readFile(kVillage);
    const std::size_t start = village.find("start{");
    ASSERT_NE(start, std::string::npos) << "the village has a start script";
    village.insert(start + 6, std::string("\n") + kTalk);
    driver.writeFile(kVillage, village);

    TitlePlayer player(driver);
    player.choose(0);
    int shown = 0;
    int closed = 0;
    std::string name;
    std::string text;
    std::string face;
    bool goneOnBeforeReading = false;
    bool goneOnWhenRead = false;
    driver.everyFrame([&](int frame) {
        PlayState* state = playState();
        if (!state || closed) {
            return;
        }
        TalkWindow& talk = state->talkWindow();
        if (!shown && talk.box().isVisible()) {
            shown = frame;
            name = talk.box().name().text() ? talk.box().name().text() : "";
            text = talk.box().text().text() ? talk.box().text().text() : "";
            const Face* left = talk.faceSlot(0).face();
            face = left && left->name.text() ? left->name.text() : "";
            driver.screenshot(frame + kShown, "talk.bmp");
            driver.press(Buttons::kDecide, frame + kShown + 1);
        } else if (shown && !talk.box().isVisible()) {
            closed = frame;
            goneOnWhenRead = state->variables().flag("村を見た");
            driver.setFrameLimit(frame + 1);
        } else if (shown) {
            goneOnBeforeReading = goneOnBeforeReading || state->variables().flag("村を見た");
        }
    });
    driver.setFrameLimit(player.next() + 300);
    EXPECT_EQ(driver.run(), 0);

    ASSERT_GT(shown, 0) << "the line came up";
    EXPECT_EQ(name, "ロウネ");
    EXPECT_EQ(text, std::string("\x81\x40") + kLine);
    EXPECT_EQ(face, "ロウネ") << "her face on the left";
    EXPECT_EQ(closed, shown + kShown + 1) << "x closes the window in the frame it is pressed";
    EXPECT_FALSE(goneOnBeforeReading) << "the script waits for the reader";
    EXPECT_TRUE(goneOnWhenRead);

    expectShotLooksLike(driver, "talk", FLOW_REFERENCE_DIR, "talk-line");
}

} // namespace
