#pragma once

// Linked GL programs kept between runs (private to platform/gpu).
//
// A driver compiles GLSL from text at run time, and the first compile of a
// process sets up the driver's whole compiler: with Mesa that alone costs
// some 25-40 ms of processor time and 7 MB of fresh memory at start-up. The
// cache keeps, for one driver, each program's binary under a hash of the
// texts it was linked from, and marks each shader text known to compile, so
// that a later run can take every program from its binary and compile
// nothing. It is only a cache: a file that is missing, unreadable, damaged or
// written for another driver counts as empty, and a binary the driver
// refuses is compiled again.
//
// The file lives in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), under tarvik/, one per driver; it is written whole into a
// temporary file that then takes its place, so a reader never sees half of
// it. Several processes may share it: the last to write wins.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::gpu::opengl {

class ProgramCache {
public:
    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };

    // The cache of the driver named `identity` (its vendor, renderer and
    // version), read from `folder` (empty: the user's cache folder; a folder
    // that cannot be found leaves the cache empty and unsaved).
    ProgramCache(std::string identity, std::string folder = {});

    // Hash of a text, and of two keys in order.
    static std::uint64_t key(const std::string& text);
    static std::uint64_t combine(std::uint64_t first, std::uint64_t second);

    bool compiles(std::uint64_t shader) const;
    void markCompiles(std::uint64_t shader);
    // Null when the program is not cached.
    const Binary* find(std::uint64_t program) const;
    void store(std::uint64_t program, Binary binary);
    // Drops a binary the driver refused.
    void forget(std::uint64_t program);

    // Writes the file when something changed since it was read or written.
    void save();

    const std::string& path() const { return mPath; }

private:
    void load();

    std::string mIdentity;
    std::string mPath;
    // Shaders known to compile hold no binary.
    std::map<std::uint64_t, Binary> mEntries;
    bool mChanged = false;
};

} // namespace platform::gpu::opengl
