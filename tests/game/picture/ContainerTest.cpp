#include "DocumentFolder.h"
#include "RecordingManager.h"

#include "foundation/configuration/Configuration.h"
#include "foundation/files/ResourceCache.h"
#include "picture/container/Container.h"
#include "picture/container/DocumentProblems.h"
#include "picture/instance/InstancePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using Picture::Container;
using Picture::Model;

// The omit option set for the length of a test.
class OmitOption {
public:
    explicit OmitOption(bool on) : mSaved(Configuration::instance().omit.value())
    {
        Configuration::instance().omit.setValue(on ? 1 : 0);
    }
    ~OmitOption() { Configuration::instance().omit.setValue(mSaved); }

private:
    int32_t mSaved;
};

// An uncompressed 32-bit TGA of width x height texels.
std::string tga(int width, int height)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width);
    bytes[14] = static_cast<char>(height);
    bytes[16] = 32;
    bytes[17] = 8;
    bytes.append(static_cast<size_t>(width * height * 4), '\x7f');
    return bytes;
}

} // namespace

// Picture documents read from a folder of the test's own through the file
// layer and the resource cache, with a recording graphics device for the
// textures to decode on.
class ContainerTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        mFiles.emplace();
    }
    void TearDown() override
    {
        mContainer.clear();
        mFiles.reset();
        RecordingManager::TearDown();
    }

    std::string path(const std::string& name) const { return mFiles->path(name); }
    std::string put(const std::string& name, const std::string& bytes) const { return mFiles->put(name, bytes); }

    void load(const std::string& name, const std::string& text)
    {
        put(name, text);
        mContainer.load(path(name).c_str());
    }

    std::optional<DocumentFolder> mFiles;
    Container mContainer;
};

TEST_F(ContainerTest, TheFirstDefinitionOfANameWins)
{
    load("a.txt", "model{name A;delay 5;}"
                  "model{name A;delay 9;}"
                  "model{name B;model{name A;delay 7;}model{name C;delay 3;}}"
                  "model{name C;delay 8;}"
                  "model{delay 1;}model{delay 2;}");
    ASSERT_EQ(mContainer.modelCount(), 5);
    Model* a = mContainer.findModel("A");
    Model* b = mContainer.findModel("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->delay, 5.0f);
    ASSERT_EQ(b->subModels.count(), 2);
    EXPECT_EQ(*b->subModels.element(0), a);
    // A child may define a name in place; the later top-level one is skipped.
    EXPECT_EQ(*b->subModels.element(1), mContainer.findModel("C"));
    EXPECT_EQ(mContainer.findModel("C")->delay, 3.0f);
    // Unnamed models are always new and found by position only.
    EXPECT_EQ(mContainer.model(3)->delay, 1.0f);
    EXPECT_EQ(mContainer.model(4)->delay, 2.0f);
    EXPECT_EQ(mContainer.findModel("D"), nullptr);
    EXPECT_EQ(a->owner, &mContainer);
}

TEST_F(ContainerTest, BatchesAreShapesWithTheirTextureAndMaterial)
{
    load("a.txt", "materials{name glow;blendMode 2;}"
                  "batch{name plain;rect 0,0,64,32;}"
                  "batch{name lit;texture{name skin;size 64,32;}materials{name glow;}rect 0,0,64,32;}"
                  "batch{name lit;rect 0,0,1,1;type cube;}"
                  "model{name m;batch{name plain;}batch{#removable;rect 0,0,8,8;}materials{name glow;}"
                  "materials{blendMode 1;}}");
    ASSERT_EQ(mContainer.batchCount(), 3);
    Picture::Batch* plain = mContainer.findBatch("plain");
    Picture::Batch* lit = mContainer.findBatch("lit");
    ASSERT_TRUE(plain && lit);
    EXPECT_EQ(plain->owner, &mContainer);
    EXPECT_TRUE(plain->built);
    EXPECT_EQ(plain->texture, nullptr);
    EXPECT_EQ(plain->material, nullptr);
    // A type-less shape is one quad.
    EXPECT_EQ(plain->geometry.triangleCount, 2);
    EXPECT_EQ(lit->texture, mContainer.findTexture("skin"));
    EXPECT_EQ(lit->material, mContainer.findMaterial("glow"));
    EXPECT_EQ(lit->material->blendMode, 2);
    EXPECT_EQ(lit->geometry.triangleCount, 2);
    Tarvik::Graphics::Vertex* v = lit->geometry.vertices.lock();
    // Texels of the declared 64 x 32 texture.
    float u[4];
    for (int i = 0; i < 4; ++i) {
        u[i] = v[i].u;
    }
    lit->geometry.vertices.unlock(&v);
    EXPECT_FLOAT_EQ(*std::max_element(u, u + 4), 1.0f);
    EXPECT_FLOAT_EQ(*std::min_element(u, u + 4), 0.0f);

    Model* m = mContainer.findModel("m");
    ASSERT_EQ(m->batches.count(), 2);
    EXPECT_EQ(*m->batches.element(0), plain);
    ASSERT_EQ(m->materials.count(), 2);
    EXPECT_EQ(*m->materials.element(0), mContainer.findMaterial("glow"));
    EXPECT_EQ((*m->materials.element(1))->blendMode, 1);
    EXPECT_EQ(mContainer.materialCount(), 2);

    mContainer.clear();
    OmitOption omit(true);
    mContainer.load(path("a.txt").c_str());
    EXPECT_EQ(mContainer.findModel("m")->batches.count(), 1);
}

TEST_F(ContainerTest, ANextNamingItsOwnModelLoops)
{
    load("a.txt", "model{name loop;delay 60;count 10;speed 50;next{name loop;}}");
    Model* loop = mContainer.findModel("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->next, loop);
    EXPECT_EQ(loop->count, 10.0f);
    EXPECT_EQ(loop->speed, 0.5f);
    EXPECT_EQ(mContainer.modelCount(), 1);
}

TEST_F(ContainerTest, IncludesReadIntoTheSameContainerOnce)
{
    // Never read: the include names it relative to its own folder.
    put("one.txt", "model{name wrong;}");
    put("pics/part/one.txt", "model{name one;}include{file two.txt;}");
    put("pics/part/two.txt", "model{name two;}include{path " + path("pics/main.txt") + ";}");
    load("pics/main.txt", "include{file part/one.txt;}model{name main;}");
    EXPECT_NE(mContainer.findModel("main"), nullptr);
    EXPECT_NE(mContainer.findModel("one"), nullptr);
    EXPECT_NE(mContainer.findModel("two"), nullptr);
    EXPECT_EQ(mContainer.findModel("wrong"), nullptr);
    // The cycle back to the first document is refused, not read again.
    EXPECT_EQ(mContainer.modelCount(), 3);
    // An include read before a name is defined gives the included one.
    EXPECT_EQ(mContainer.model(0), mContainer.findModel("one"));
}

TEST_F(ContainerTest, AnIncludeOfItselfIsSeenWhateverItsSpelling)
{
    // Each spelling names the including document again; compared as
    // written, each would read it once more, without end.
    for (const char* spelling : {"./self.txt", ".//self.txt", "../pics/self.txt", "sub/../self.txt", "sub\\..\\self.txt"}) {
        SCOPED_TRACE(spelling);
        mContainer.clear();
        testing::internal::CaptureStderr();
        load("pics/self.txt", std::string("model{name self;}include{file ") + spelling + ";}model{name after;}");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mContainer.modelCount(), 2);
        EXPECT_NE(log.find("include cycle, not read again"), std::string::npos) << log;
    }
    // A slash too many in the path the game gives is the same document.
    mContainer.clear();
    put("pics/other.txt", "model{name other;}");
    mContainer.load((path("pics") + "//./other.txt").c_str());
    EXPECT_NE(mContainer.findModel("other"), nullptr);
}

// Each document of a chain waits on the stack while the next is read: a
// chain of distinct documents is cut where it grows too deep, naming the
// first document left out, and what was read up to there stays.
TEST_F(ContainerTest, AnIncludeChainTooDeepIsCutNamingTheDocument)
{
    const int32_t length = 200;
    for (int32_t i = 1; i < length; ++i) {
        put("chain/" + std::to_string(i) + ".txt",
            "model{name m" + std::to_string(i) + ";}include{file " + std::to_string(i + 1) + ".txt;}");
    }
    put("chain/" + std::to_string(length) + ".txt", "model{name last;}");
    Picture::clearDocumentProblems();
    testing::internal::CaptureStderr();
    mContainer.load(path("chain/1.txt").c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    const int32_t deepest = Container::kMaxIncludeDepth;
    EXPECT_NE(mContainer.findModel(("m" + std::to_string(deepest)).c_str()), nullptr);
    EXPECT_EQ(mContainer.findModel(("m" + std::to_string(deepest + 1)).c_str()), nullptr);
    EXPECT_EQ(mContainer.modelCount(), deepest);
    const std::string expected = "Picture::Container : includes nested more than " + std::to_string(deepest) +
                                 " deep, not read ( " + path("chain/" + std::to_string(deepest + 1) + ".txt") + " )";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(Picture::firstDocumentProblem(), expected);
    Picture::clearDocumentProblems();
}

TEST_F(ContainerTest, TheOmitOptionDropsRemovableElements)
{
    const char* text = "model{name kept;model{name child;#removable;}model{name other;}}"
                       "model{name gone;#removable;}";
    {
        OmitOption omit(true);
        load("a.txt", text);
    }
    EXPECT_EQ(mContainer.findModel("gone"), nullptr);
    EXPECT_EQ(mContainer.findModel("child"), nullptr);
    ASSERT_NE(mContainer.findModel("kept"), nullptr);
    EXPECT_EQ(mContainer.findModel("kept")->subModels.count(), 1);

    mContainer.clear();
    OmitOption omit(false);
    load("b.txt", text);
    EXPECT_NE(mContainer.findModel("gone"), nullptr);
    EXPECT_EQ(mContainer.findModel("kept")->subModels.count(), 2);
}

TEST_F(ContainerTest, NamedAnimationsOutliveClear)
{
    const std::string text = "animation{name fade;time 30;}model{name m;animation{name fade;}animation{time 5;}}";
    load("a.txt", text);
    Picture::Animation* first = mContainer.findAnimation("fade").get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length, 30.0f);
    Model* m = mContainer.findModel("m");
    ASSERT_EQ(m->animations.count(), 2);
    EXPECT_EQ(m->animations.element(0)->get(), first);
    EXPECT_EQ(m->animations.element(1)->get()->length, 5.0f);

    Picture::InstancePool::createRegistry();
    Picture::InstancePool pool(2);
    Picture::Instance* playing = pool.create(m, 0);
    mContainer.clear();
    EXPECT_FALSE(playing->isAlive());
    EXPECT_EQ(mContainer.modelCount(), 0);
    EXPECT_EQ(mContainer.findAnimation("fade").get(), first);
    mContainer.load(path("a.txt").c_str());
    EXPECT_EQ(mContainer.findAnimation("fade").get(), first);
    EXPECT_EQ(mContainer.findModel("m")->animations.element(0)->get(), first);
    // The unnamed one is made again.
    EXPECT_EQ(mContainer.animationCount(), 3);
    EXPECT_EQ(mContainer.findAnimation("none").get(), nullptr);
}

TEST_F(ContainerTest, AnimationChannelsArePercentagesOverTheDefaults)
{
    load("a.txt", "animation{name a;"
                  "ambient{x{k{value 50;}}}"
                  "transparency{k{value 0;delay 10;}k{value 100;}}"
                  "scale{all{k{value 200;}}}"
                  "rotate{z{k{value 90;}}}"
                  "position{y{k{value 400;}}}"
                  "deffuse{all{k{value 0;}}}}");
    const Picture::Animation& a = *mContainer.findAnimation("a").get();
    Tarvik::Math::Vector3 v;
    a.ambient.value(v, 0.0f);
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    a.diffuse.value(v, 0.0f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(a.transparency.value(0.0f), 0.0f);
    EXPECT_NEAR(a.transparency.value(5.0f), 0.5f, 1e-5f);
    a.scale.value(v, 0.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    a.rotate.value(v, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 90.0f);
    a.position.value(v, 0.0f);
    EXPECT_FLOAT_EQ(v.y, 400.0f);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(a.sharpness.value(0.0f), 0.0f);
    EXPECT_EQ(a.length, 0.0f);
}

TEST_F(ContainerTest, CircuitsReadFramesWithTheirModelsAndOutlines)
{
    load("a.txt", "model{name still;}"
                  "model{name walk;circuit{frame{name still;delay 10;}frame{delay 20;model{name still;}}"
                  "frame{name step;collision{rect{size 400,40;}}}}circuit{}}");
    Model* walk = mContainer.findModel("walk");
    Model* still = mContainer.findModel("still");
    ASSERT_EQ(walk->circuits.count(), 2);
    const Picture::Circuit& circuit = *walk->circuits.element(0);
    EXPECT_EQ(circuit.owner, walk);
    EXPECT_EQ(walk->circuits.element(1)->frames.count(), 0);
    ASSERT_EQ(circuit.frames.count(), 3);

    const Picture::Frame& named = *circuit.frames.element(0);
    EXPECT_EQ(named.model, still);
    EXPECT_EQ(named.delay, 10);
    // The default outline, a square of 200 game units, in world units.
    ASSERT_EQ(named.shape.count(), 4);
    const float corners[4][2] = {{-0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, -0.25f}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(named.shape.vertex(i).x, corners[i][0]);
        EXPECT_FLOAT_EQ(named.shape.vertex(i).y, corners[i][1]);
    }

    // A frame without a known name defines a model of its own in place.
    const Picture::Frame& defined = *circuit.frames.element(1);
    ASSERT_NE(defined.model, nullptr);
    EXPECT_NE(defined.model, still);
    EXPECT_EQ(defined.delay, 20);
    ASSERT_EQ(defined.model->subModels.count(), 1);
    EXPECT_EQ(*defined.model->subModels.element(0), still);

    const Picture::Frame& outlined = *circuit.frames.element(2);
    EXPECT_EQ(outlined.model, mContainer.findModel("step"));
    EXPECT_EQ(outlined.delay, 0);
    ASSERT_EQ(outlined.shape.count(), 4);
    EXPECT_FLOAT_EQ(outlined.shape.vertex(0).x, -0.5f);
    EXPECT_FLOAT_EQ(outlined.shape.vertex(0).y, 0.05f);
    EXPECT_EQ(mContainer.modelCount(), 4);
}

// Each number of a picture is read by its declaration: one outside its
// range, or that the reader cannot hold as written, is left out as if the
// document lacked it, with a line naming the document, the record and the
// attribute; a vector takes one value for all three, or three.
TEST_F(ContainerTest, ANumberOutsideItsDeclaredRangeIsLeftOutNamingTheDocument)
{
    Picture::clearDocumentProblems();
    testing::internal::CaptureStderr();
    load("a.txt", "materials{name m;blendMode 6;depthTest 0;diffuse 50;specular 10,20,30;ambient 1,2;"
                  "emission 10,200000,10;}"
                  "model{name still;delay 3000000000;circuit{frame{delay 3000000000;}frame{delay 12;}}}");
    const std::string log = testing::internal::GetCapturedStderr();
    const Picture::Material& material = *mContainer.findMaterial("m");
    EXPECT_EQ(material.blendMode, Picture::DrawState::kBlendInherit);
    EXPECT_FALSE(material.depthTest);
    EXPECT_FLOAT_EQ(material.surface.diffuse.y, 0.5f);
    EXPECT_FLOAT_EQ(material.surface.specular.z, 0.3f);
    // Two values, and a value past its range, leave the colour as it was.
    EXPECT_FLOAT_EQ(material.surface.ambient.x, 1.0f);
    EXPECT_FLOAT_EQ(material.surface.emission.x, 0.0f);
    const Picture::Model& still = *mContainer.findModel("still");
    EXPECT_FLOAT_EQ(still.delay, 0.0f);
    EXPECT_EQ(still.circuits.element(0)->frames.element(0)->delay, 0);
    EXPECT_EQ(still.circuits.element(0)->frames.element(1)->delay, 12);
    const std::string document = " ( " + path("a.txt") + " )";
    for (const std::string& line : {
             "Picture : materials \"blendMode\" outside -1 to 5: \"6\", left out" + document,
             "Picture : materials \"emission\" outside -100000 to 100000: \"200000\", left out" + document,
             "Picture : model a number out of range in \"delay\": \"3000000000\", left out" + document,
             "Picture : model.circuit.frame a number out of range in \"delay\": \"3000000000\", left out" +
                 document,
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The surface's keys are read first.
    EXPECT_EQ(Picture::firstDocumentProblem(),
              "Picture : materials \"emission\" outside -100000 to 100000: \"200000\", left out" + document);
    Picture::clearDocumentProblems();
}

TEST_F(ContainerTest, TexturesAreSharedByFileAndKeepTheirDeclaredSize)
{
    put("pics/wall.tga", tga(4, 2));
    load("pics/a.txt", "texture{name big;file wall;size 100,60;}"
                       "texture{name tiny;file wall;size 0,0;}"
                       "texture{name own;path " + path("pics/wall") + ";}"
                       "texture{name big;file other;}");
    ASSERT_EQ(mContainer.textureCount(), 3);
    Picture::Texture* big = mContainer.findTexture("big");
    Picture::Texture* tiny = mContainer.findTexture("tiny");
    Picture::Texture* own = mContainer.findTexture("own");
    ASSERT_TRUE(big && tiny && own);
    EXPECT_EQ(big->width(), 128);
    EXPECT_EQ(big->height(), 64);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    EXPECT_TRUE(big->isPending());
    EXPECT_FALSE(big->isReady());

    // One engine texture for the one file, whichever way it was named.
    const CachedTexture* entry = ResourceCache::instance()->textures().find(path("pics/wall.tga").c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->references, 3);
    EXPECT_TRUE(big->engineTexture() == own->engineTexture());

    // Without a declared size the image's own is waited for.
    own->ensureSize();
    EXPECT_TRUE(own->isReady());
    EXPECT_FALSE(own->isPending());
    EXPECT_EQ(own->width(), 4);
    EXPECT_EQ(own->height(), 2);

    mContainer.clear();
    EXPECT_EQ(ResourceCache::instance()->textures().count(), 0);
}
