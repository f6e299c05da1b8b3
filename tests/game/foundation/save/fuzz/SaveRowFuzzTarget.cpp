#include "SaveRowFuzzTarget.h"

#include "foundation/Nml/Document.h"
#include "foundation/save/SaveRows.h"
#include "foundation/text/String.h"

#include <cstring>
#include <string>

bool saveRowFuzzOneInput(const uint8_t* data, size_t size)
{
    // A decoded save is read up to its first NUL, as here.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Nml::Document save;
    const bool parsed = save.parse(text.c_str(), false);
    String row;
    int64_t key = 0;
    const bool readable = saveRowText(row, 7, true, parsed ? &save.root() : nullptr, &key);
    // A head past its ranges is a damaged save: parsed, yet no readable row.
    return (parsed || !readable) && row.length() < row.capacity() && std::strncmp(row.text(), "7   ", 4) == 0;
}
