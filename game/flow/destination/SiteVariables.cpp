#include "flow/destination/SiteVariables.h"

#include "database/Site.h"
#include "database/variables/VariableStore.h"
#include "foundation/text/String.h"

#include <cstring>

int32_t* SiteVariables::find(VariableStore& variables, const Database::Site& site, const char* suffix)
{
    const char* name = site.name.text() ? site.name.text() : "";
    String full(static_cast<int32_t>(std::strlen(name) + std::strlen(suffix) + 1));
    full.assign(name);
    full.append(suffix);
    return variables.findIntegerValue(full.text());
}

int32_t SiteVariables::value(VariableStore& variables, const Database::Site& site, const char* suffix)
{
    const int32_t* variable = find(variables, site, suffix);
    return variable ? *variable : 0;
}
