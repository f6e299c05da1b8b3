/*
 * Plays talk lines frame by frame and checks the text typed so far, the line on show, the
 * speaker's name and the faces. Queued lines come up one at a time in update; a press first
 * completes the line being typed, and a later one moves on. Update answers 0 while there is
 * something left to read and 1 once all is read. The tests with faces also need the data tree and
 * the face manager.
 */
#include "InterfaceFixture.h"
#include "KeyFeed.h"

#include "interface/talk/FaceManager.h"
#include "interface/talk/TalkWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class TalkWindowTest : public InterfaceTest {
protected:
    // One frame as the play state runs it: the window drawn, then updated.
    int32_t frame()
    {
        step();
        talk.draw();
        return talk.update();
    }
    int32_t frameWith(int key)
    {
        press(key);
        const int32_t result = frame();
        // The release is only fed here and is seen by the next frame's step, so two presses of one
        // key need a plain frame between them.
        release(key);
        return result;
    }
    std::string shown()
    {
        String part;
        talk.box().shownPart(part);
        // The part may have no text at all, and a std::string must not be built from a null
        // pointer.
        return part.text() ? part.text() : "";
    }

    TalkWindow talk;
};

// Ten two-byte characters with a one-byte one among them.
const char* const kLine = "あいうえおaかきくけこ";

TEST_F(TalkWindowTest, TypesTwoBytesAFrameAndNeverSplitsACharacter)
{
    talk.addLine(0, nullptr, "", kLine);
    // This frame only brings the line up; the first two bytes are typed in the next one.
    EXPECT_EQ(frame(), 0) << "the line comes up";
    std::vector<std::string> seen;
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(frame(), 0);
        seen.push_back(shown());
    }
    const std::string line = kLine;
    // The sixth step would end at 10 + 2 = 12, after the one-byte character and half of the next,
    // so it goes on to 13. The tenth reaches all 21 bytes; the eleventh adds nothing but finds the
    // end of the text.
    const std::vector<std::string> expected = {
        line.substr(0, 2),  line.substr(0, 4),  line.substr(0, 6),  line.substr(0, 8),
        line.substr(0, 10), line.substr(0, 13), line.substr(0, 15), line.substr(0, 17),
        line.substr(0, 19), line.substr(0, 21), line,
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(talk.box().typed(), TalkWindow::kWhole) << "the end of the text makes the line whole";
}

TEST_F(TalkWindowTest, TheFirstPressShowsTheLineTheSecondMovesOn)
{
    talk.addLine(0, nullptr, "", kLine);
    talk.addLine(0, nullptr, "", "next");
    // One frame to bring the line up and one to type its first two bytes, so that the press finds
    // it unfinished.
    frame();
    frame();
    EXPECT_EQ(frameWith('X'), 0);
    EXPECT_EQ(shown(), kLine) << "shown whole at the first press";
    EXPECT_EQ(talk.box().text(), kLine);
    // Lets the buttons see the first key go up before the next is pressed.
    frame();
    EXPECT_EQ(frameWith(Key::kDown), 0) << "the down button reads on too";
    EXPECT_EQ(talk.box().text(), "next");
    EXPECT_EQ(talk.pendingCount(), 0);
}

TEST_F(TalkWindowTest, HoldingSkipAdvancesEverySecondFrame)
{
    for (const char* text : {"one", "two", "three"}) {
        talk.addLine(1, nullptr, "", text);
    }
    // Held through the whole loop, without a fresh press for each line.
    press('C');
    std::vector<std::string> lines;
    int32_t result = 0;
    for (int32_t i = 0; i < 8 && result == 0; ++i) {
        result = frame();
        // A dash stands for a hidden box, so the list shows in which frame the last line went
        // away.
        lines.push_back(talk.box().isVisible() ? talk.box().text().text() : "-");
    }
    release('C');
    const std::vector<std::string> expected = {"one", "one", "two", "two", "three", "three", "-"};
    EXPECT_EQ(lines, expected) << "auto-clear hides the last line once read";
    EXPECT_EQ(result, 1);
}

TEST_F(TalkWindowTest, NamedSpeakersAndTheirLimits)
{
    talk.addLine(0, nullptr, "アルト", "やあ");
    frame();
    EXPECT_EQ(talk.box().name(), "アルト");
    // With a named speaker the stored text starts with two extra bytes, which the length cases
    // below have to allow for as well.
    EXPECT_EQ(talk.box().text(), "\x81\x40やあ");
    EXPECT_STREQ(talk.currentSpeaker(), "アルト");

    // Each in a window of its own: a cleared window still waits for the
    // line it was showing to be read.
    struct Case {
        std::string text;
        std::string stored;
        const char* what;
    };
    // A line has room for 253 bytes. With 252 used, a two-byte character would need 254, so it is
    // dropped whole and 252 remain, leaving no stray half.
    const Case cases[] = {
        {std::string(300, 'a'), std::string(253, 'a'), "cut to the line's room"},
        {std::string(253, 'a') + "あ", std::string(253, 'a'), "a character that does not fit is left out whole"},
        {std::string(252, 'a') + "あ", std::string(252, 'a'), "nor is one that would fill the terminator's byte"},
    };
    for (const Case& c : cases) {
        TalkWindow window;
        window.addLine(0, nullptr, "x", c.text.c_str());
        step();
        window.update();
        std::string text = window.box().text().text();
        // The box puts line breaks into a long text; they are taken out so that only the kept
        // characters are compared.
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        EXPECT_EQ(text, "\x81\x40" + c.stored) << c.what;
    }
}

class TalkWithFaces : public TalkWindowTest {
protected:
    void SetUp() override
    {
        TalkWindowTest::SetUp();
        // The folder comes first, as the faces are read from it; TearDown goes the other way round
        // and drops the faces before the file layer closes.
        useDataTree();
        FaceManager::create();
    }
    void TearDown() override
    {
        FaceManager::destroy();
        TalkWindowTest::TearDown();
    }
};

TEST_F(TalkWithFaces, FaceOnlyLinesJoinTheNextSpokenLine)
{
    const FaceManager& faces = *FaceManager::instance();
    ASSERT_GE(faces.faceCount(), 2);
    const Face* left = faces.face(0);
    const Face* right = faces.face(1);
    // No text, only a face: it does not take a turn of its own, so a single frame uses up both
    // entries and leaves none pending.
    talk.say(0, left->name.text(), nullptr);
    talk.say(1, right->name.text(), "hello");
    frame();
    EXPECT_EQ(talk.faceSlot(0).face(), left);
    EXPECT_EQ(talk.faceSlot(1).face(), right);
    EXPECT_EQ(talk.box().name(), right->displayName.text()) << "the display name is shown";
    EXPECT_EQ(talk.pendingCount(), 0);

    // Both changed faces light up over 16 frames, and the window waits for
    // them.
    for (int32_t i = 0; i < TalkWindow::FaceSlot::kLit; ++i) {
        EXPECT_EQ(talk.faceSlot(0).progress(), i);
        EXPECT_EQ(frame(), 0);
    }
    EXPECT_EQ(talk.faceSlot(0).progress(), TalkWindow::FaceSlot::kLit);
    EXPECT_EQ(talk.faceSlot(1).progress(), TalkWindow::FaceSlot::kLit);

    // The next line dims the face that does not speak.
    talk.say(1, right->name.text(), "again");
    // The first X completes "hello", the frame between lets the key come up, and the second X
    // brings the next line.
    frameWith('X');
    frame();
    frameWith('X');
    EXPECT_EQ(talk.box().text(), "\x81\x40" "again");
    // The target is checked, not the progress: it changes as soon as the line comes up, while the
    // face itself fades over the following frames.
    EXPECT_EQ(talk.faceSlot(0).target(), 0);
    EXPECT_EQ(talk.faceSlot(1).target(), TalkWindow::FaceSlot::kLit);
}

TEST_F(TalkWithFaces, AutoClearRemovesTheFacesOnceRead)
{
    const Face* face = FaceManager::instance()->face(0);
    for (bool autoClear : {true, false}) {
        talk.clear();
        talk.setAutoClear(autoClear);
        talk.say(0, face->name.text(), "hi");
        int32_t result = 0;
        for (int32_t i = 0; i < 40 && result == 0; ++i) {
            // Odd frames press and even ones let go, so each press is a new one; the limit of 40
            // ends the loop if the talk never does.
            result = i % 2 ? frameWith('X') : frame();
        }
        EXPECT_EQ(result, 1) << autoClear;
        EXPECT_EQ(talk.faceSlot(0).face() == nullptr, autoClear) << autoClear;
        EXPECT_EQ(talk.box().isVisible(), !autoClear) << autoClear;
    }
    // Auto-clear is off after the last pass, so the slot still held a face, which the unknown
    // speaker must take away.
    talk.say(0, "nobody has this face", "hi");
    frame();
    EXPECT_EQ(talk.faceSlot(0).face(), nullptr) << "an unknown speaker shows no picture";
    EXPECT_EQ(talk.box().name(), "nobody has this face");
}

TEST_F(TalkWithFaces, TheFifthFaceMakesRoomByTheLeastRecentlyUsed)
{
    FaceManager::Cache cache;
    Face faces[5];
    // All five share one picture file, so the cache has to tell them apart by the Face object and
    // not by the file.
    for (int32_t i = 0; i < 5; ++i) {
        faces[i].file.assign(FaceManager::instance()->face(0)->file);
    }
    auto slotsHold = [&cache](std::vector<const Face*> expected) {
        std::vector<const Face*> held;
        for (int32_t i = 0; i < FaceManager::Cache::kSlots; ++i) {
            held.push_back(cache.owner(i));
        }
        return held == expected;
    };
    EXPECT_EQ(cache.texture(nullptr), nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_NE(cache.texture(&faces[i]), nullptr);
    }
    EXPECT_TRUE(slotsHold({&faces[0], &faces[1], &faces[2], &faces[3]}));
    Picture::Texture* first = cache.texture(&faces[0]);
    EXPECT_TRUE(slotsHold({&faces[0], &faces[1], &faces[2], &faces[3]})) << "a hit loads nothing";
    // The second request for face 0 made it the newest, which leaves face 1 the oldest; face 4
    // therefore takes slot 1.
    cache.texture(&faces[4]);
    EXPECT_TRUE(slotsHold({&faces[0], &faces[4], &faces[2], &faces[3]})) << "the second was used longest ago";
    // Now face 2 has waited longest, so face 1 comes back in slot 2 and not in its former slot.
    cache.texture(&faces[1]);
    EXPECT_TRUE(slotsHold({&faces[0], &faces[4], &faces[1], &faces[3]}));
    EXPECT_EQ(cache.texture(&faces[0]), first);
}

} // namespace
