#pragma once

// Documents served from memory in place of files, keyed by path.
namespace FakeDocuments {

// Installs the memory source (empty) as the documents' text source.
void install();
// Puts the plain-file source back and forgets every text.
void uninstall();
// Text as the game reads it (the test sources' literals are CP932 already).
void set(const char* path, const char* text);

} // namespace FakeDocuments
