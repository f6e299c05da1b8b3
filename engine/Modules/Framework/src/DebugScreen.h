#pragma once

#include "Tarvik/Base/OStringStream.h"
#include "Tarvik/Scene/Font.h"
#include "Tarvik/Scene/StringRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvik {

// Text shown over the frame in the built-in 8 x 16 bitmap font, one cell per
// byte. Whatever is written into the stream during a frame is drawn at its
// end, and the stream starts empty again. Made after the graphics manager and
// gone before it.
class DebugScreen {
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;

    // One piece of text queued at a pixel position.
    struct Request {
        int x;
        int y;
        std::uint32_t color;
        std::string text;
    };

    DebugScreen();

    OStringStream& stream() { return mStream; }

    // Takes the stream's text, queues it line by line and draws it; then
    // column, row, left column and colour start over. With the environment
    // variable TARVIK_SHOW_FRAME_RATE set to 1, the framework's measured
    // frame rate is written first.
    void endFrame();

    // Writes a line such as "fps 62" into the stream.
    void writeFrameRate(int framesPerSecond);

    // Splits text at '\n' into requests at (column x 8, row x 16); after each
    // '\n' the column returns to the left column and the row grows by one; a
    // last piece without '\n' advances the column by its length.
    static void layout(const char* text, std::uint32_t color, int leftColumn, int* column, int* row,
                       std::vector<Request>* requests);

    const std::vector<Request>& lastRequests() const { return mRequests; }

private:
    OStringStream mStream;
    Scene::Font mFont;
    Scene::StringRenderer mRenderer;
    std::uint32_t mColor = 0xffffffffu;
    int mColumn = 0;
    int mRow = 0;
    int mLeftColumn = 0;
    bool mShowFrameRate;
    std::vector<Request> mRequests;
};

} // namespace Tarvik
