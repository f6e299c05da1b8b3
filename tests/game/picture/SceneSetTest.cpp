/*
 * Runs a scene set through its life: containers and models are added by hand or loaded from a
 * scene document, drawn at chosen times, found or removed by name, and cleared. Documents are real
 * files in a temporary folder, while terrains and the sequence counter are doubles that record
 * calls or return a set value. A model's age is the draw time less its start, so tests control
 * expiry by choosing the counter before adding and the time when drawing.
 */
#include "DocumentFolder.h"
#include "FakeSceneServices.h"
#include "SeamDoubles.h"

#include "picture/draw/DrawState.h"
#include "picture/scene/SceneSet.h"

#include "Tarvik/Base/DebugStream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Scene and picture documents in a folder of the test's own; terrains and
// the sequence's counter are the fakes'.
class SceneSets : public testing::Test {
protected:
    void SetUp() override
    {
        gDebugStream.create();
        mFiles.emplace();
        mFolder = mFiles->folder();
        FakeSceneServices::reset();
    }
    void TearDown() override
    {
        // The scene is a member and would outlive this method, so it is emptied while the folder
        // and the debug stream still exist.
        mScene.clear();
        mFiles.reset();
        gDebugStream.destroy();
    }

    // Returns the path of the written file, ready to pass to load or addContainer.
    std::string put(const std::string& name, const std::string& text) const { return mFiles->put(name, text); }

    void drawAt(int time) { mScene.draw(Picture::DrawState(), static_cast<float>(time)); }

    std::optional<DocumentFolder> mFiles;
    std::string mFolder;
    SceneSet mScene;
};

TEST_F(SceneSets, AModelWithALimitEndsInTheFirstDrawAtItsLimit)
{
    mScene.addContainer(put("p.txt", "model{name m;}").c_str(), "pictures");
    // The counter has to be set before the model is added, because addModelNow takes its start
    // from it.
    SeamDoubles::setSequenceCount(500);
    SceneSet::PlacedModel* timed = mScene.addModelNow("pictures", "m", "spark", 120.0f);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->start, 500.0f);
    // A limit of 0 or below means none: both of these models are still there at time 100000.
    mScene.addModelNow("pictures", "m", "kept", 0.0f);
    mScene.addModelNow("pictures", "m", "kept too", -5.0f);
    ASSERT_EQ(mScene.placedCount(), 3);

    // Started at 500 with a limit of 120, the model is 119 old here and stays. At 620 its age
    // equals the limit and that draw removes it.
    drawAt(619);
    EXPECT_NE(mScene.findModel("spark"), nullptr);
    drawAt(620);
    EXPECT_EQ(mScene.findModel("spark"), nullptr);
    drawAt(100000);
    EXPECT_EQ(mScene.placedCount(), 2);

    // update draws at the sequence's own counter.
    mScene.addModelNow("pictures", "m", "spark", 10.0f);
    SeamDoubles::setSequenceCount(510);
    mScene.update();
    EXPECT_EQ(mScene.findModel("spark"), nullptr);
}

TEST_F(SceneSets, NamesFindAndRemoveTheFirstAddedOnly)
{
    SceneSet::NamedContainer* named = mScene.addContainer(put("p.txt", "model{name m;}model{name n;}").c_str(), "c");
    // Two entries share a name but use different models, so the checks below can tell which one
    // was found. Removal takes one entry and returns how many went, leaving the second to be found
    // next.
    SceneSet::PlacedModel* first = mScene.addModel("c", "m", "twin", 0.0f, 0.0f);
    SceneSet::PlacedModel* second = mScene.addModel("c", "n", "twin", 3.0f, 0.0f);
    mScene.addModel("c", "n", nullptr, 0.0f, 0.0f);
    EXPECT_EQ(mScene.findContainer("c"), named);
    EXPECT_EQ(mScene.findModel("twin"), first);
    EXPECT_EQ(mScene.removeModel("twin"), 1);
    EXPECT_EQ(mScene.findModel("twin"), second);
    EXPECT_EQ(second->model, named->container.findModel("n"));
    EXPECT_EQ(mScene.removeModel("nobody"), 0);
    // An unnamed entry is no entry named "".
    EXPECT_EQ(mScene.findModel(""), nullptr);
    EXPECT_EQ(mScene.removeModel(""), 0);
    EXPECT_EQ(mScene.placedCount(), 2);
}

TEST_F(SceneSets, AModelThatIsNotThereIsSkippedWithALogLine)
{
    put("scene/p.txt", "model{name here;}");
    // The missing model stands between two good ones, which shows that loading goes on after it:
    // two models are placed.
    const std::string scene = put("scene/s.txt", "container{file p.txt;model here;model missing;model here;}");
    // The log goes to stderr. It is captured over all the failing calls and fetched before the
    // checks, so that a failed check can print it.
    testing::internal::CaptureStderr();
    mScene.load(scene.c_str());
    mScene.addContainer((mFolder + "/scene/p.txt").c_str(), "c");
    EXPECT_EQ(mScene.addModel("c", "missing", "x", 0.0f, 0.0f), nullptr);
    EXPECT_EQ(mScene.addModel("elsewhere", "here", "x", 0.0f, 0.0f), nullptr);
    // With null as its first argument this overload places nothing and returns null.
    EXPECT_EQ(mScene.addModel(nullptr, "x", 0.0f, 0.0f), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mScene.placedCount(), 2);
    EXPECT_NE(log.find("SceneSet : no such model"), std::string::npos) << log;
    EXPECT_NE(log.find("missing"), std::string::npos) << log;
    EXPECT_NE(log.find("SceneSet : no such container ( elsewhere : here )"), std::string::npos) << log;
    // Whatever was placed draws.
    drawAt(30);
    EXPECT_EQ(mScene.placedCount(), 2);
}

TEST_F(SceneSets, LoadingReplacesEverythingAndReadsFilesBesideTheDocument)
{
    put("one/a.txt", "model{name a;}");
    put("one/b.txt", "model{name b;}");
    // File names are read relative to the scene document, including the subfolder in sub/m2, and
    // not to the working directory.
    const std::string one = put("one/scene.txt", "container{file a.txt;model a;}map{file m1;}"
                                                 "container{file b.txt;model b;model b;}map{file sub/m2;}");
    put("two/c.txt", "model{name c;}");
    const std::string two = put("two/scene.txt", "container{file c.txt;model c;}");

    mScene.load(one.c_str());
    EXPECT_EQ(mScene.containerCount(), 2);
    EXPECT_EQ(mScene.placedCount(), 3);
    ASSERT_EQ(mScene.mapCount(), 2);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(FakeSceneServices::terrainCalls(),
              (Strings{"load " + mFolder + "/one/m1", "load " + mFolder + "/one/sub/m2"}));
    // Loaded containers have no name; loaded models start at 0.
    EXPECT_EQ(mScene.findContainer(""), nullptr);
    drawAt(7);
    EXPECT_EQ(FakeSceneServices::terrainCalls().back(), "draw 7");

    // Entries added by hand are mixed in to show that load drops them as well, not just what an
    // earlier document brought.
    mScene.addContainer((mFolder + "/one/a.txt").c_str(), "extra");
    mScene.addModel("extra", "a", "named", 0.0f, 0.0f);
    mScene.load(two.c_str());
    EXPECT_EQ(mScene.containerCount(), 1);
    EXPECT_EQ(mScene.placedCount(), 1);
    EXPECT_EQ(mScene.mapCount(), 0);
    EXPECT_EQ(FakeSceneServices::liveTerrains(), 0);
    EXPECT_EQ(mScene.findContainer("extra"), nullptr);
    EXPECT_EQ(mScene.findModel("named"), nullptr);

    mScene.clear();
    EXPECT_EQ(mScene.containerCount() + mScene.placedCount() + mScene.mapCount(), 0);
}

} // namespace
