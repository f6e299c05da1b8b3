#pragma once

#include "foundation/containers/FixedArray.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include <cstdint>

class Face;

// Conversations: a queue of lines, each with a speaker, a text and a face
// on the left (side 0) or right (side 1) of the screen. The text types out
// two bytes a frame; the reader moves on with the buttons; the speaker's
// face lights up while the other dims. Its owner calls update and draw once
// a frame.
class TalkWindow {
public:
    // The typing counter that stands for a whole line.
    static constexpr int32_t kWhole = 256;
    // Room for a named speaker's text with its leading full-width space.
    static constexpr int32_t kLineCapacity = 256;

    class TextBox {
    public:
        // The font of the text, and the frame's size, centred on the box's
        // x and reaching kTop above its y; the text starts kMargin in from
        // the frame's top-left corner.
        static constexpr int32_t kFont = 2;
        static constexpr int32_t kWidth = 512;
        static constexpr int32_t kHeight = 120;
        static constexpr int32_t kTop = 60;
        static constexpr int32_t kMargin = 16;

        TextBox();
        TextBox(const TextBox&) = delete;
        TextBox& operator=(const TextBox&) = delete;

        void setPosition(int32_t x, int32_t y);
        // A null or empty text hides the box and changes nothing else;
        // otherwise the line is word-wrapped and waits for the reader, on
        // the decide button alone when decideOnly is set.
        void setLine(const char* name, const char* text, bool framed, bool decideOnly = false);
        // Once a frame: true when nothing waits for the reader; the first
        // press shows the whole line, the second one finishes it.
        bool readerDone();
        // Types on and draws the frame, the name and the shown part.
        void drawText();

        // The first 2 x typed bytes, never splitting a two-byte character;
        // reaching the end makes the line whole.
        void shownPart(String& out);

        bool isVisible() const { return mVisible; }
        bool isAwaiting() const { return mAwaiting; }
        int32_t typed() const { return mTyped; }
        const String& name() const { return mName; }
        const String& text() const { return mText; }

    private:
        bool mVisible;
        String mName;
        String mText;
        int32_t mX;
        int32_t mY;
        int32_t mTyped;
        bool mFramed;
        bool mAwaiting;
        bool mDecideOnly;
        String mShown;
    };

    class FaceSlot {
    public:
        static constexpr int32_t kLit = 16;

        FaceSlot() : mFace(nullptr), mSide(0), mProgress(0), mTarget(0) {}

        void setFace(const Face* face) { mFace = face; }
        void setSide(int32_t side) { mSide = side; }
        void setLit(bool lit) { mTarget = lit ? kLit : 0; }
        // True without a face; the skip button makes the brightness snap.
        bool isSettled();
        // Half bright when dim, full when lit; then a step toward the target.
        void draw();

        const Face* face() const { return mFace; }
        int32_t progress() const { return mProgress; }
        int32_t target() const { return mTarget; }

    private:
        const Face* mFace;
        int32_t mSide;
        int32_t mProgress;
        int32_t mTarget;
    };

    struct Line {
        String speaker;
        String text; // empty: the line only changes a face
        const Face* face = nullptr;
        int32_t side = 0;
        bool decideOnly = false;
    };

    TalkWindow();
    ~TalkWindow();
    TalkWindow(const TalkWindow&) = delete;
    TalkWindow& operator=(const TalkWindow&) = delete;

    // The speaker is looked up among the faces: a face shows its display
    // name and picture, any other name is shown as it is, without a picture.
    void say(int32_t side, const char* speaker, const char* text);
    // The same for a line that only the decide button finishes, as the
    // play state's notices are: what the field says when the party bumps a
    // chest or a locked door. Down walks there as well as it reads a talk
    // on, and a player walking by single presses would close it unread.
    void sayNotice(int32_t side, const char* speaker, const char* text);
    // A null or empty text changes only the face of its side, together with
    // the next spoken line. A named speaker's text gets a leading full-width
    // space and is cut to fit the line's room.
    void addLine(int32_t side, const Face* face, const char* shownName, const char* text);
    // 1 when idle, 0 while something is shown or moving.
    int32_t update();
    // Shows the next spoken line and applies the face changes before it.
    void nextLine();
    // Both faces, the line and the queue go; busy and autoClear on.
    void clear();
    void draw();

    const char* currentSpeaker() const { return mCurrentSpeaker.text() ? mCurrentSpeaker.text() : ""; }
    void setAutoClear(bool on) { mAutoClear = on; }
    void showFaces(bool on) { mFacesShown = on; }
    bool facesShown() const { return mFacesShown; }

    TextBox& box() { return mBox; }
    FaceSlot& faceSlot(int32_t side) { return *mFaces.element(side); }
    int32_t pendingCount() const { return mPending.count(); }

private:
    TextBox mBox;
    FixedArray<FaceSlot, 2> mFaces;
    List<Line> mPending;
    bool mBusy;
    bool mAutoClear;
    bool mFacesShown;
    String mCurrentSpeaker;
};
