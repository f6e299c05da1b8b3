#include "foundation/Nml/Document.h"

#include "foundation/Nml/Reader.h"
#include "foundation/Nml/TextSource.h"

#include <string>

namespace Nml {

Document::Document()
{
    // The root's own name stays on the heap, so that clear may give the whole
    // arena back.
    set(nullptr, "root");
    adopt(&mArena);
}

Document::~Document()
{
    // The tree is let go before the arena that holds it; a list in an arena
    // touches none of its blocks when it is cleared.
    Element::clear();
}

void Document::clear()
{
    Element::clear();
    mArena.release();
}

bool Document::parse(const char* text, bool strict, int32_t length)
{
    Reader reader(strict, mSourceName.text());
    return reader.read(*this, text ? text : "", text ? length : -1) >= 0;
}

void Document::load(const char* path)
{
    String text;
    int32_t size = 0;
    if (!readText(path, text, size) || !text.text()) {
        return;
    }
    setSourceName(path);
    parse(text.text(), true, size);
}

void Document::toText(String& out, bool pretty) const
{
    std::string text;
    text.reserve(kTextCapacity);
    write(text, pretty ? 0 : -1);
    const size_t needed = text.size() + 1;
    out.reset(needed > size_t(kTextCapacity) ? static_cast<int32_t>(needed) : kTextCapacity);
    out.assign(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace Nml
