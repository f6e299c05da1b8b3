#include "foundation/text/Path.h"

#include "foundation/text/String.h"

void Path::join(String& out, const char* folder, const char* file)
{
    out.reset(kCapacity);
    out.append(folder);
    out.append(file);
}
