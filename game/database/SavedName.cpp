/*
 * Scans a name byte by byte for the characters a saved document cannot carry, stepping over
 * Shift-JIS pairs whole, and stops the load when the scan fails.
 */
#include "database/SavedName.h"

#include "database/values/DataContext.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/ShiftJis.h"

bool isSavedNameReadable(const char* name)
{
    if (!name || !name[0] || (name[0] == '/' && name[1] == '/')) {
        return false;
    }
    for (const char* p = name; *p; ++p) {
        // A trail byte may equal a brace and is text to the reader.
        if (Tarvik::isLeadByte(*p) && p[1]) {
            // A lead byte right before the terminator is not taken as a pair, or the two steps
            // would carry p past the end of the string.
            ++p;
            continue;
        }
        switch (*p) {
        case ' ':
        case ',':
        case ';':
        case '{':
        case '}':
            return false;
        default:
            break;
        }
    }
    return true;
}

void requireReadableSavedName(const String& name)
{
    if (!isSavedNameReadable(name.text())) {
        DataContext::fail("a save cannot carry the name (space, comma, ';', brace or leading //)", name.text());
    }
}
