#include "DebugScreen.h"

#include "Tarvik/Base/Array.h"

#include <cstring>

namespace Tarvik {

DebugScreen::DebugScreen() : mStream(1024)
{
}

void DebugScreen::layout(const char* text, std::uint32_t color, int leftColumn, int* column, int* row,
                         std::vector<Request>* requests)
{
    const char* piece = text;
    for (;;) {
        const char* feed = std::strchr(piece, '\n');
        std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - piece) : std::strlen(piece);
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

void DebugScreen::endFrame()
{
    mRequests.clear();
    if (mStream.size() > 0) {
        Array<char> text;
        mStream.get(&text);
        mStream.clear();
        layout(text.data(), mColor, mLeftColumn, &mColumn, &mRow, &mRequests);
    }
    // The requests are drawn by the string renderer with the built-in font
    // (BuiltinFont.h) once the text module exists.
    mColumn = 0;
    mRow = 0;
    mLeftColumn = 0;
    mColor = 0xffffffffu;
}

} // namespace Tarvik
