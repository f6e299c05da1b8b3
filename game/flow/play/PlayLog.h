#pragma once

#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {
class Element;
}

// The lines the "log" script command adds, oldest first. A line is saved as
// an attribute name, so it comes back whole only without ASCII spaces,
// semicolons, braces or a comment marker.
class PlayLog {
public:
    PlayLog() = default;
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    void add(const char* text);
    void clear() { mLines.clear(); }

    int32_t count() const { return mLines.count(); }
    const char* line(int32_t i) const { return mLines.get(i)->text(); }

    // One attribute without values per line.
    void save(Nml::Element& element) const;
    // Cleared, then one line per attribute name, in order.
    void load(const Nml::Element& element);

private:
    List<String> mLines;
};
