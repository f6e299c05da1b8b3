/*
 * Reads a document's text through one shared, replaceable function pointer, with
 * NpFile::readDocumentText standing in while that pointer is null.
 */
#include "foundation/Nml/TextSource.h"

#include "foundation/files/NpFile.h"

namespace Nml {

namespace {

TextSource gTextSource = nullptr;

} // namespace

void setTextSource(TextSource source)
{
    gTextSource = source;
}

bool readText(const char* path, String& text, int32_t& size)
{
    size = 0;
    if (!path) {
        return false;
    }
    return (gTextSource ? gTextSource : NpFile::readDocumentText)(path, text, size);
}

} // namespace Nml
