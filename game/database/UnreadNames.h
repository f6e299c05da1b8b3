#pragma once

#include "foundation/Nml/Element.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

// What a table's records hold that no reader asks for: an attribute written
// where the reader wants an element or the reverse, a part nested one level
// off, a second attribute of a name the reader takes once. The game reads
// past such a part, so the record plays without it; a checker turns this on
// and each one becomes a warning naming the record and the part.
class UnreadNames : public Nml::LookupObserver {
public:
    // Off in the game.
    static void enable(bool on);

    // Watches every lookup while it lives, when enabled.
    UnreadNames();
    ~UnreadNames() override;
    UnreadNames(const UnreadNames&) = delete;
    UnreadNames& operator=(const UnreadNames&) = delete;

    // Warns of the first part of record k (the k-th child of that name; the
    // context's document is set) that no reader asked for; of the root, any
    // attribute and any child of another name.
    void warnFirst(const Nml::Element& root, const char* recordName);
    // The same for one element read on its own, named by path.
    void warnFirstIn(const Nml::Element& element, const char* path);
    // The first unread part under the element, as "<path>...: <problem>" and
    // the part's name; false when there is none or the check is off.
    bool firstUnread(const Nml::Element& element, const std::string& path, std::string& problem, std::string& name);

    void asked(const Nml::Element& element, const char* name, bool attribute, bool several) override;
    void walked(const Nml::Element& element, bool attributes) override;

private:
    // Stops observing: the walks ask the elements themselves.
    void stop();

    struct Reads {
        std::unordered_set<std::string> attributes;
        std::unordered_set<std::string> severalAttributes;
        std::unordered_set<std::string> children;
        std::unordered_set<std::string> severalChildren;
        bool allAttributes = false;
        bool allChildren = false;
    };

    // The first unread part under the element, as "path: problem", name.
    bool findUnread(const Nml::Element& element, const std::string& path, std::string& problem,
                    std::string& name) const;

    bool mOn = false;
    // A table read while another one is.
    Nml::LookupObserver* mOuter = nullptr;
    std::unordered_map<const Nml::Element*, Reads> mReads;
};
