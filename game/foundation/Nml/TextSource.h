#pragma once

#include "foundation/text/String.h"

namespace Nml {

// Where Document::load gets a document's text: the seam between documents and
// the file layer. A source fills the string with the whole file, sets size to
// the bytes the file holds (a NUL among them ends the string's text early,
// which the strict reader refuses) and returns true, or returns false when the
// path cannot be read, having said why where the file layer says such things.
//
// Documents are read through the game's file layer (NpFile): plain files
// first, then the archives, kept in the ResourceCache ring when there is one.
// A test may install a source of its own; passing null puts the file layer
// back.
using TextSource = bool (*)(const char* path, String& text, int32_t& size);

void setTextSource(TextSource source);
bool readText(const char* path, String& text, int32_t& size);

} // namespace Nml
