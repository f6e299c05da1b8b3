#pragma once

class String;

// Tool and shell full names and site names are written into saves as
// attribute names or values. The document format has no quoting, so a name
// reads back only without an ASCII space, a comma, ';', a brace or a leading
// "//" (and it cannot be empty); the loaders refuse other names, so the game
// never writes a save it cannot read.
bool isSavedNameReadable(const char* name);
// Stops the load through DataContext, naming the document and the record.
void requireReadableSavedName(const String& name);
