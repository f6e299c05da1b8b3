#include "NmlFuzzTarget.h"

#include "../TreeDump.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Reader.h"
#include "foundation/text/Number.h"
#include "foundation/text/String.h"
#include "foundation/text/TextTable.h"

#include <cstdio>
#include <string>

namespace {

bool readsBackTheSame(const Nml::Document& document, bool pretty)
{
    String out;
    document.toText(out, pretty);
    Nml::Document back;
    Nml::Reader reader(false);
    const bool read = reader.read(back, out.text()) >= 0;
    // A name that ends with a space is legal and writes back as it was read;
    // anything else the reader notes would mean the writer lost or broke text.
    const Nml::Problem::Kind kind = reader.problem().kind;
    if (!read || (kind != Nml::Problem::Kind::None && kind != Nml::Problem::Kind::NameEndsWithSpace)) {
        std::fprintf(stderr, "written text does not read cleanly: %s\n", Nml::describe(reader.problem().kind));
        return false;
    }
    if (dumpTree(back) != dumpTree(document)) {
        std::fprintf(stderr, "written text reads into another tree\n");
        return false;
    }
    return true;
}

bool startsAsComment(const char* name)
{
    return name && name[0] == '/' && name[1] == '/';
}

// A name that begins with "//" reads only when the two slashes come apart (a
// line break between them); written back it starts a comment. The format
// cannot carry it, like a value holding ','.
bool writable(const Nml::Element& element)
{
    for (PoolList<Nml::Attribute>::Iterator it(element.attributes()); !it.atEnd(); it.next()) {
        if (startsAsComment(it.current()->nameText())) {
            return false;
        }
    }
    for (PoolList<Nml::Element>::Iterator it(element.children()); !it.atEnd(); it.next()) {
        if (startsAsComment(it.current()->nameText()) || !writable(*it.current())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool nmlFuzzOneInput(const uint8_t* data, size_t size)
{
    // Readers get NUL-terminated text; the game's files end with an extra NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);

    Nml::Document document;
    Nml::Reader reader(false);
    reader.read(document, text.c_str());
    if (writable(document) && (!readsBackTheSame(document, true) || !readsBackTheSame(document, false))) {
        return false;
    }

    TextTable table;
    table.parse(text.c_str(), ':');
    const int32_t cells = table.cellTotal();
    int32_t seen = 0;
    for (List<TextTable::Row>::Iterator row(table.rows()); !row.atEnd(); row.next()) {
        seen += row.current()->cellCount();
    }
    int32_t integer = 0;
    float real = 0.0f;
    readNumber(&integer, &real, text.c_str());
    uint32_t bits = 0;
    readBits(&bits, text.c_str());
    return seen == cells;
}
