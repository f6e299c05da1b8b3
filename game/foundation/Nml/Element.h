#pragma once

#include "foundation/Nml/Attribute.h"
#include "foundation/containers/PoolList.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <string>

namespace Nml {

class Element;

// Told of every lookup of every element while it is installed, so that a
// checker can find what no reader asked for: a name looked up (several: by
// a count or past the first), or a list walked whole.
class LookupObserver {
public:
    virtual ~LookupObserver() = default;
    virtual void asked(const Element& element, const char* name, bool attribute, bool several) = 0;
    virtual void walked(const Element& element, bool attributes) = 0;
};

// One node of a document: a name, child elements and attributes in the order
// they were read. Lookups by name are linear and the first match wins.
//
// The elements and attributes of a document, with their texts, live in the
// document's arena (see Document); an element of its own keeps them on the
// heap.
class Element {
public:
    static constexpr int32_t kBlockSize = 16;

    Element();
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    void set(Element* parent, const char* name);

    const String& name() const { return mName; }
    const String& getName() const { return mName; }
    const char* nameText() const { return mName.text(); }
    Element* parent() const { return mParent; }

    // Null when the index is negative or past the end.
    Element* child(int32_t index) const
    {
        walked(false);
        return mChildren.get(index);
    }
    Attribute* attribute(int32_t index) const
    {
        walked(true);
        return mAttributes.get(index);
    }
    const PoolList<Element>& children() const
    {
        walked(false);
        return mChildren;
    }
    const PoolList<Attribute>& attributes() const
    {
        walked(true);
        return mAttributes;
    }

    // A null name counts them all.
    int32_t childCount(const char* name = nullptr) const;
    int32_t attributeCount(const char* name = nullptr) const;
    // The n-th (from 0) with that name, null when there is none.
    Element* findChild(const char* name, int32_t n = 0) const;
    Attribute* findAttribute(const char* name, int32_t n = 0) const;

    Element* addChild(const char* name);
    Attribute* addAttribute(const char* name);
    Attribute* addAttribute(const char* name, const char* values);
    Attribute* addAttribute(const char* name, int32_t value);

    // Unlinks every child that has an attribute of that name, with its whole
    // subtree, and searches the others the same way.
    void removeChildrenWith(const char* attributeName);

    // Destroys the children and attributes and forgets the parent; the name
    // stays.
    void clear();

    // Reads the body of this element from the text; see Reader for the result.
    int32_t parse(const char* text, bool strict);
    // depth >= 0: pretty (TABs and CR LF); negative: compact.
    void write(String& out, int32_t depth) const;
    void write(std::string& out, int32_t depth) const;

    // Null: none (the game's reading).
    static void observe(LookupObserver* observer) { sObserver = observer; }
    static LookupObserver* observer() { return sObserver; }

private:
    friend class Document;
    friend class Reader;

    static LookupObserver* sObserver;

    void walked(bool attributes) const
    {
        if (sObserver) {
            sObserver->walked(*this, attributes);
        }
    }
    void asked(const char* name, bool attribute, bool several) const;

    Arena* arena() const { return mChildren.arena(); }
    // Puts this element, its lists and the texts it sets from now on into the
    // arena; for an element without children and attributes.
    void adopt(Arena* arena);
    // addChild and addAttribute for the reader: a name of length bytes, and an
    // attribute whose statement the reader reads itself.
    Element* newChild(const char* name, int32_t length);
    Attribute* newAttribute();

    String mName;
    Element* mParent;
    PoolList<Element> mChildren;
    PoolList<Attribute> mAttributes;
};

} // namespace Nml
