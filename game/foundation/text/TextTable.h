#pragma once

#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include <cstdint>

// A table of text cells split from delimited lines: rows end at LF, cells at
// the separator byte. The arguments of an expression's function call and the
// choice lists of the options menu are read with it.
class TextTable {
public:
    // A cell holds at most 255 bytes; the rest of a longer one is dropped on
    // a character boundary.
    static constexpr int32_t kCellCapacity = 256;

    class Row {
    public:
        // Reads one line and returns the bytes consumed (LF included, the
        // terminating NUL not). A separator always ends a cell, also an
        // empty one; the last cell is kept only when it is not empty.
        int32_t parse(const char* text, char separator);

        int32_t cellCount() const { return mCells.count(); }
        const String& cell(int32_t index) const { return *mCells.get(index); }
        const List<String>& cells() const { return mCells; }

    private:
        List<String> mCells;
    };

    // Appends the rows of the text; the table is not cleared first.
    void parse(const char* text, char separator);

    int32_t rowCount() const { return mRows.count(); }
    Row* row(int32_t index) const { return mRows.get(index); }
    const List<Row>& rows() const { return mRows; }
    int32_t cellTotal() const;
    const String& cell(int32_t row, int32_t column) const { return mRows.get(row)->cell(column); }
    const char* cellText(int32_t row, int32_t column) const { return cell(row, column).text(); }

private:
    List<Row> mRows;
};
