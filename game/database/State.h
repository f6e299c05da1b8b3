#pragma once

#include "foundation/text/String.h"
#include "database/Database.h"

namespace Nml {
class Element;
}

// A status condition of "src/data/state.txt". Several states may share an
// ID and differ by parameter.
class Database::State {
public:
    // "name" and "ID" are required; "harm" and "critical" count by presence.
    void read(const Nml::Element& element);

    String name;
    int32_t timer = 0;
    int32_t vanish = 0;
    int32_t overWrite = 0;
    bool harm = false;
    bool critical = false;
    int32_t ID = 0;
    int32_t parameter = 0;
};
