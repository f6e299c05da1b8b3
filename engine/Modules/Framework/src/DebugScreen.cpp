/*
 * Collects the text streamed during a frame and, at the frame's end, cuts it into positioned
 * pieces for the string renderer. The pieces stay in the request list until the next endFrame(),
 * while the stream and the cursor start over.
 */
#include "DebugScreen.h"

#include "BuiltinFont.h"
#include "Switches.h"

#include "Tarvik/Base/Array.h"
#include "Tarvik/Framework/Framework.h"

#include <cstring>
#include <string>

namespace Tarvik {

namespace {

constexpr int kCharCapacity = 2048;
constexpr int kRequestCapacity = 128;

Scene::Font makeBuiltinFont()
{
    const void* images[1] = {BuiltinFont::image()};
    int sizes[1] = {BuiltinFont::kImageSize};
    return Scene::Font::create(images, sizes, 1, BuiltinFont::glyphs(), BuiltinFont::kGlyphNumber);
}

bool frameRateAsked()
{
    return switchValue("TARVIK_SHOW_FRAME_RATE", 0, 1, 0) == 1;
}

} // namespace

DebugScreen::DebugScreen()
    : mStream(1024),
      mFont(makeBuiltinFont()),
      mRenderer(Scene::StringRenderer::create(kCharCapacity, kRequestCapacity)),
      mShowFrameRate(frameRateAsked())
{
    mRenderer.setFont(mFont);
}

// With all positions at 0, "ab\ncd" gives "ab" at pixel (0, 0) and "cd" at (0, 16), and leaves
// column 2, row 1, so a following call would continue behind "cd".
void DebugScreen::layout(const char* text, std::uint32_t color, int leftColumn, int* column, int* row,
                         std::vector<Request>* requests)
{
    const char* piece = text;
    for (;;) {
        const char* feed = std::strchr(piece, '\n');
        std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - piece) : std::strlen(piece);
        // An empty line makes no request, yet its '\n' below still moves the row down.
        if (length > 0) {
            requests->push_back({*column * kCellWidth, *row * kCellHeight, color, std::string(piece, length)});
        }
        if (feed == nullptr) {
            *column += static_cast<int>(length);
            return;
        }
        *column = leftColumn;
        ++*row;
        piece = feed + 1;
    }
}

void DebugScreen::writeFrameRate(int framesPerSecond)
{
    mStream << "fps " << std::to_string(framesPerSecond) << "\n";
}

void DebugScreen::endFrame()
{
    if (mShowFrameRate) {
        writeFrameRate(Framework::instance().frameRate());
    }
    // Cleared here and not after drawing, so lastRequests() can still show what the last frame
    // drew. A frame without text leaves the list empty.
    mRequests.clear();
    if (mStream.size() > 0) {
        Array<char> text;
        mStream.get(&text);
        mStream.clear();
        layout(text.data(), mColor, mLeftColumn, &mColumn, &mRow, &mRequests);
    }
    for (const Request& request : mRequests) {
        mRenderer.add(request.x, request.y, request.text.c_str(), request.color, false, 0.f);
    }
    mRenderer.draw();
    mColumn = 0;
    mRow = 0;
    mLeftColumn = 0;
    mColor = 0xffffffffu;
}

} // namespace Tarvik
