#pragma once

#include "foundation/Nml/Element.h"
#include "foundation/containers/Arena.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {

// A tagged text document: an element named "root" without a parent, whose
// own attributes are the top-level statements of the text.
//
// Every element and attribute of the document, and every name and value,
// lives in the document's arena: reading a text makes no allocation per
// token, and the document is torn down by giving back the arena's blocks,
// not by a release per node.
class Document : public Element {
public:
    // The size the written text starts from; a larger document gets a larger
    // buffer rather than a cut text.
    static constexpr int32_t kTextCapacity = 0x40000;

    Document();
    ~Document();

    // Element::clear, and the arena starts empty again.
    void clear();

    Element& root() { return *this; }
    const Element& root() const { return *this; }

    // Appends what the text holds to the document (it is not cleared first).
    // True unless the reader failed; what was read before a failure stays.
    // A length other than -1 is the bytes the text holds (see Reader::read).
    bool parse(const char* text, bool strict, int32_t length = -1);

    // Reads the document at the path (see TextSource.h) in strict mode: a
    // broken data document stops the program, naming the path. A file that
    // could not be read leaves the document unchanged.
    void load(const char* path);

    // The name that strict-mode failures report; load sets it to the path.
    void setSourceName(const char* name) { mSourceName.assign(name); }
    const char* sourceName() const { return mSourceName.text(); }

    // Pretty: TABs and CR LF (as "config.ini" is written); compact: neither
    // (as saves are written).
    void toText(String& out, bool pretty) const;

private:
    String mSourceName;
    Arena mArena;
};

} // namespace Nml
