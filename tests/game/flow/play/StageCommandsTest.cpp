/*
 * Runs short stage scripts on a new play state and checks what they leave behind: the picture
 * manager's fade, the variables and the scene's models. Each test hands its text to run(), which
 * serves it as a document, loads it and runs it. The test then reads the play state or the picture
 * manager.
 */
#include "PlayFixture.h"

#include "database/variables/VariableStore.h"
#include "flow/commands/StageCommands.h"
#include "picture/draw/DrawState.h"
#include "script/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kStageHead = "int progress; int energy; int score; int battleCount; int winCount; int clear; str BGM;"
                              " class{ inheritable; int loop; } class{ name 洞窟; int 出現; }";
constexpr const char* kStageSites = R"(
site{ name 洞窟; print 洞窟; file w/cave; BGM 洞; position 3; save 1; encounter{ none; } }
site{ name 森; print 森; file w/wood; BGM 森; position 3; save 1; encounter{ none; } }
)";
constexpr const char* kScriptPath = "src/test/stage.txt";

class QuietBattle : public PlayModes::Battle {
public:
    int32_t update() override { return 0; }
    int32_t currentTurn() const override { return 0; }
    int32_t livingUnitCount(int32_t) const override { return 0; }
    const Unit* findUnit(const char*) const override { return nullptr; }
    int32_t unitHp(const Unit&) const override { return 0; }
    float unitHpRatio(const Unit&) const override { return 0.0f; }
    void aimCameraAt(const char*) override {}
};

// The commands on a new game's play state, with the picture manager's fade.
class StageCommandsTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        registerStageCommands();
        // The fixture's play state is dropped before the documents are exchanged, and the new one
        // is made after the install, so that it starts from the head and sites above.
        state.reset();
        PlayDocuments::uninstall();
        PlayDocuments::install(kStageHead, kStageSites, "");
        FakeDocuments::set("src/picture/scene/cut.txt", "model{ name 光; } model{ name 影; }");
        state = std::make_unique<PlayState>();
        mState = state.get();
    }

    // Loads the script (what it reports goes to the log) and runs it to its
    // end or its first wait.
    std::string run(const char* text)
    {
        FakeDocuments::set(kScriptPath, text);
        testing::internal::CaptureStderr();
        mScript.loadFile(kScriptPath, mState->scriptHost());
        // The capture ends before the run, so the returned text holds the load reports alone; what
        // the commands log while running is not in it.
        std::string log = testing::internal::GetCapturedStderr();
        mScript.run(mState->scriptHost());
        return log;
    }

    static int32_t fadeAfter(int32_t frames)
    {
        Picture::Manager* pictures = Picture::Manager::instance();
        for (int32_t i = 0; i < frames; ++i) {
            // One call is one frame of the fade, and a later fadeAfter goes on from there: 30 and
            // then 1 make the 31st frame.
            pictures->beginFrame();
        }
        return pictures->fadeLevel();
    }

    Script mScript;
    PlayState* mState = nullptr;
};

TEST_F(StageCommandsTest, FadesReachTheirLevelOnThe31stFrame)
{
    Picture::Manager::instance()->setFade(0);
    run("fadeOut{ } fadeIn{ } fadeOut{ }");
    EXPECT_EQ(Picture::Manager::instance()->fadeTarget(), 255);
    // One frame early the level is still one short, 254 going up and 1 coming down, so a fade that
    // ends a frame too soon fails here.
    EXPECT_EQ(fadeAfter(30), 254);
    EXPECT_EQ(fadeAfter(1), 255);
    run("fadeIn{ }");
    EXPECT_EQ(fadeAfter(30), 1);
    EXPECT_EQ(fadeAfter(1), 0);
}

TEST_F(StageCommandsTest, TheFieldRemembersTheMusicOnlyOutsideABattle)
{
    run("changeBGM{ name 森; }");
    EXPECT_STREQ(mState->variables().stringValue("BGM"), "森");
    // Only the presence of a battle matters: with it set, changeBGM leaves the variable BGM at the
    // field's 森.
    mState->setBattle(new QuietBattle);
    run("changeBGM{ name 戦い; }");
    EXPECT_STREQ(mState->variables().stringValue("BGM"), "森");
}

TEST_F(StageCommandsTest, OpenSceneOpensTheSiteOnceAndAnUnknownSiteIsReported)
{
    run("openScene{ name 洞窟; } openScene{ name 洞窟; }");
    EXPECT_EQ(mState->variables().integerValue("洞窟.出現"), 1);
    // The unknown name and the missing one are reported while loading; score reaches 5 only if the
    // run gets past all three openScene commands.
    const std::string log = run("openScene{ name desert; } openScene{ } openScene{ name 森; } let{ name score; value 5; }");
    EXPECT_NE(log.find("src/test/stage.txt root/openScene: no such site \"desert\""), std::string::npos) << log;
    EXPECT_NE(log.find("root/openScene: missing attribute \"name\""), std::string::npos) << log;
    // 森 has no ".出現" declared: logged when it runs, and the script goes on.
    EXPECT_EQ(mState->variables().integerValue("score"), 5);
}

TEST_F(StageCommandsTest, SceneModelsArePlacedAndRemovedAndALimitEndsOne)
{
    // Only the first two models are placed: cut.txt has no model 無, and no container is called 無い.
    run("sceneAddContainer{ name 絵; path src/picture/scene/cut.txt; }"
        " sceneAddModel{ container 絵; model 光; name 残る; limit 0; }"
        " sceneAddModel{ container 絵; model 影; name 消える; limit 60; }"
        " sceneAddModel{ container 絵; model 無; name 無い; limit 0; }"
        " sceneAddModel{ container 無い; model 光; name 無い; limit 0; }");
    SceneSet& scene = mState->sceneSet();
    EXPECT_EQ(scene.containerCount(), 1);
    EXPECT_EQ(scene.placedCount(), 2);
    // A limit of 60 keeps the model at 59 and drops it at 60, while 残る with its limit of 0 stays.
    scene.draw(Picture::DrawState(), 59.0f);
    EXPECT_NE(scene.findModel("消える"), nullptr);
    scene.draw(Picture::DrawState(), 60.0f);
    EXPECT_EQ(scene.findModel("消える"), nullptr);
    ASSERT_NE(scene.findModel("残る"), nullptr);
    run("sceneDestroyModel{ name 残る; } sceneDestroyModel{ name 残る; }");
    EXPECT_EQ(scene.placedCount(), 0);
}

} // namespace
