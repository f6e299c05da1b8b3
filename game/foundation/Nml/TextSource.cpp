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

bool readText(const char* path, String& text)
{
    if (!path) {
        return false;
    }
    return (gTextSource ? gTextSource : NpFile::readDocumentText)(path, text);
}

} // namespace Nml
