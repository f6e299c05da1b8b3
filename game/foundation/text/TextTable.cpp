#include "foundation/text/TextTable.h"

#include "Tarvik/Base/ShiftJis.h"

int32_t TextTable::Row::parse(const char* text, char separator)
{
    char cell[kCellCapacity];
    int32_t length = 0;
    // Once a cell is cut it takes nothing more, so it never has a gap.
    bool cut = false;
    const auto take = [&](const char* bytes, int32_t count) {
        if (cut || length + count > kCellCapacity - 1) {
            cut = true;
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            cell[length++] = bytes[i];
        }
    };
    const auto finishCell = [&]() {
        mCells.addNew()->assign(cell, length);
        length = 0;
        cut = false;
    };

    const char* p = text;
    for (;;) {
        const char c = *p;
        if (c == '\0') {
            break;
        }
        if (c == '\n') {
            ++p;
            break;
        }
        if (Tarvik::isLeadByte(c)) {
            // A lead byte just before the end makes no character.
            if (p[1] != '\0') {
                take(p, 2);
                p += 2;
            } else {
                ++p;
            }
            continue;
        }
        if (c == separator) {
            finishCell();
        } else if (c != '\r') {
            take(p, 1);
        }
        ++p;
    }
    if (length > 0) {
        finishCell();
    }
    return static_cast<int32_t>(p - text);
}

void TextTable::parse(const char* text, char separator)
{
    if (!text) {
        return;
    }
    const char* p = text;
    while (*p != '\0') {
        p += mRows.addNew()->parse(p, separator);
    }
}

int32_t TextTable::cellTotal() const
{
    int32_t total = 0;
    for (List<Row>::Iterator it(mRows); !it.atEnd(); it.next()) {
        total += it.current()->cellCount();
    }
    return total;
}
