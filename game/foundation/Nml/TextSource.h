#pragma once

#include "foundation/text/String.h"

namespace Nml {

// Where Document::load gets a document's text: the seam between documents and
// the file layer. A source fills the string with the whole file (the text ends
// at its first NUL) and returns true, or returns false when the path cannot be
// read, having said why where the file layer says such things.
//
// Until the game's file layer is started, documents are read as plain files
// relative to the working folder; the file layer installs its own source, and
// passing null puts the plain-file source back.
using TextSource = bool (*)(const char* path, String& text);

void setTextSource(TextSource source);
bool readText(const char* path, String& text);

// The plain-file source: the CP932 path is converted to the file system's
// UTF-8 here, at the one place that asks the operating system.
bool readPlainFile(const char* path, String& text);

} // namespace Nml
