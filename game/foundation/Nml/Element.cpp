/*
 * Holds one node of the document tree and does its lookups, edits and writing. Lookups scan a list
 * in order after reporting to the observer, if one is installed; write goes over the lists
 * directly and reports nothing. New nodes come from the two pool lists, which also carry the
 * arena: adopt hands it to both, and arena() reads it back from the child list. A new child must
 * therefore adopt the arena before its name is stored.
 */
#include "foundation/Nml/Element.h"

#include "foundation/Nml/ArenaText.h"
#include "foundation/Nml/Reader.h"

#include <cstring>

namespace Nml {

namespace {

void appendTabs(std::string& out, int32_t count)
{
    // Compact writing passes -1 and -2 here; cast to size_t, those would become huge counts.
    if (count > 0) {
        out.append(static_cast<size_t>(count), '\t');
    }
}

} // namespace

LookupObserver* Element::sObserver = nullptr;

void Element::asked(const char* name, bool attribute, bool several) const
{
    if (!sObserver) {
        return;
    }
    // A null name means the whole list is being counted, which the observer hears of as a walk.
    if (name) {
        sObserver->asked(*this, name, attribute, several);
    } else {
        sObserver->walked(*this, attribute);
    }
}

Element::Element() : mParent(nullptr), mChildren(kBlockSize), mAttributes(kBlockSize)
{
}

Element::~Element() = default;

void Element::set(Element* parent, const char* name)
{
    mParent = parent;
    // The name goes to the arena the lists hold at this moment, or to the heap if they have none;
    // a later adopt does not move it.
    assignText(mName, name, name ? static_cast<int32_t>(std::strlen(name)) : 0, arena());
}

void Element::adopt(Arena* arena)
{
    mChildren.useArena(arena);
    mAttributes.useArena(arena);
}

int32_t Element::childCount(const char* name) const
{
    asked(name, false, true);
    int32_t n = 0;
    for (PoolList<Element>::Iterator it(mChildren); !it.atEnd(); it.next()) {
        if (!name || it.current()->mName.equals(name)) {
            ++n;
        }
    }
    return n;
}

int32_t Element::attributeCount(const char* name) const
{
    asked(name, true, true);
    int32_t n = 0;
    for (PoolList<Attribute>::Iterator it(mAttributes); !it.atEnd(); it.next()) {
        if (!name || it.current()->name().equals(name)) {
            ++n;
        }
    }
    return n;
}

Element* Element::findChild(const char* name, int32_t n) const
{
    asked(name, false, n != 0);
    for (PoolList<Element>::Iterator it(mChildren); !it.atEnd(); it.next()) {
        // n drops only on a name match. With children a, b, a and n = 1, the first a lowers n to
        // 0, b leaves it alone and the second a is returned. A negative n finds nothing.
        if (it.current()->mName.equals(name) && n-- == 0) {
            return it.current();
        }
    }
    return nullptr;
}

Attribute* Element::findAttribute(const char* name, int32_t n) const
{
    asked(name, true, n != 0);
    for (PoolList<Attribute>::Iterator it(mAttributes); !it.atEnd(); it.next()) {
        if (it.current()->name().equals(name) && n-- == 0) {
            return it.current();
        }
    }
    return nullptr;
}

Element* Element::addChild(const char* name)
{
    // A node the pool hands back may hold an element removed earlier: it must
    // not bring that element's attributes or children along.
    Element* child = mChildren.addNew();
    child->clear();
    child->adopt(arena());
    child->set(this, name);
    return child;
}

Element* Element::newChild(const char* name, int32_t length)
{
    Element* child = mChildren.addNew();
    // Same order as in addChild, but the name is taken by length because it need not end in a NUL.
    child->clear();
    child->adopt(arena());
    child->mParent = this;
    assignText(child->mName, name, length, arena());
    return child;
}

Attribute* Element::addAttribute(const char* name)
{
    Attribute* attribute = newAttribute();
    // newAttribute returns the node as the pool left it, so a reused one could still count old
    // values; readStatement resets that count itself.
    attribute->clear();
    attribute->setName(name);
    return attribute;
}

Attribute* Element::newAttribute()
{
    Attribute* attribute = mAttributes.addNew();
    attribute->adopt(arena());
    return attribute;
}

Attribute* Element::addAttribute(const char* name, const char* values)
{
    Attribute* attribute = addAttribute(name);
    attribute->setValues(values);
    return attribute;
}

Attribute* Element::addAttribute(const char* name, int32_t value)
{
    Attribute* attribute = addAttribute(name);
    attribute->addValue(value);
    return attribute;
}

void Element::removeChildrenWith(const char* attributeName)
{
    PoolList<Element>::Iterator it(mChildren);
    while (!it.atEnd()) {
        Element* child = it.current();
        // Removal keeps the node's own links, so moving on afterwards is safe,
        // but moving first says so plainly.
        it.next();
        // This test goes through attributeCount, so an installed observer is told of it as a
        // lookup.
        if (child->attributeCount(attributeName) > 0) {
            mChildren.remove(child);
        } else {
            child->removeChildrenWith(attributeName);
        }
    }
}

void Element::clear()
{
    // addChild and newChild set the parent again after this; without one, write leaves out the
    // name and braces.
    mParent = nullptr;
    mChildren.clear();
    mAttributes.clear();
}

int32_t Element::parse(const char* text, bool strict)
{
    Reader reader(strict);
    return reader.read(*this, text);
}

void Element::write(String& out, int32_t depth) const
{
    std::string text;
    write(text, depth);
    out.append(text.data(), static_cast<int32_t>(text.size()));
}

void Element::write(std::string& out, int32_t depth) const
{
    const bool pretty = depth >= 0;
    if (mParent) {
        // Name and braces sit one level above the body. From a root at depth 0, a child is written
        // at depth 1: its name gets no TAB, its attributes one.
        appendTabs(out, depth - 1);
        if (mName.text()) {
            out += mName.text();
        }
        out += pretty ? "{\r\n" : "{";
    }
    // Attributes are written before the children, however the two were mixed when added.
    for (PoolList<Attribute>::Iterator it(mAttributes); !it.atEnd(); it.next()) {
        appendTabs(out, depth);
        it.current()->write(out);
        if (pretty) {
            out += "\r\n";
        }
    }
    for (PoolList<Element>::Iterator it(mChildren); !it.atEnd(); it.next()) {
        // Compact mode passes -1 on unchanged, since -1 + 1 would turn the children pretty.
        it.current()->write(out, pretty ? depth + 1 : -1);
    }
    if (mParent) {
        appendTabs(out, depth - 1);
        out += pretty ? "}\r\n" : "}";
    }
}

} // namespace Nml
