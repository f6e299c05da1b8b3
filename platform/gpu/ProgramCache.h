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
// refuses is compiled again. Each entry carries a check that ties its bytes
// to the key it is filed under: a driver links any valid binary, so one
// moved to another program's entry would run in that program's place; such
// entries are left out of the load, with one log line, and compiled again.
//
// The file lives in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), under tarvik/, one per driver; it is written whole into a
// temporary file of its own that then takes its place, so a reader never
// sees half of it. A frame never waits for the whole file: the device steps
// the write once a frame, which begins a few seconds after a change and
// writes a bounded slice a step, and saves what is left at shut-down. Several processes may share it: the last to write wins.
// The folder is outside input: anything at the path but a regular file of
// at most the size a save writes counts as empty, with one log line, and is
// never waited on (a named pipe). A save keeps at most kMaxEntries entries
// and kMaxFile bytes, which a load accepts, dropping first the entries this
// run did not use, then those it used last.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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
    // A write under way is dropped: the previous file stays.
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // Hash of a text, and of two keys in order.
    static std::uint64_t key(const std::string& text);
    static std::uint64_t combine(std::uint64_t first, std::uint64_t second);
    // What ties an entry's bytes to the key it is filed under. The file's
    // own hash shows that it is whole, not that each binary is where a save
    // put it: a rewrite that moved binaries between entries would seal the
    // file again.
    static std::uint64_t check(std::uint64_t program, const Binary& binary);

    // Bounds of a file, which a save keeps to and a load refuses beyond.
    static constexpr std::uint32_t kMaxEntries = 4096;
    static constexpr std::uint32_t kMaxBinary = 16u << 20;
    static constexpr std::size_t kMaxFile = std::size_t{64} << 20;

    // An entry found or stored counts as used by this run.
    bool compiles(std::uint64_t shader);
    void markCompiles(std::uint64_t shader);
    // Null when the program is not cached.
    const Binary* find(std::uint64_t program);
    void store(std::uint64_t program, Binary binary);
    // Drops a binary the driver refused.
    void forget(std::uint64_t program);

    // How long a change waits before a step begins to write it, so that the
    // programs a new scene links over its first frames go in one write; in
    // milliseconds.
    static constexpr std::uint32_t kSaveDelay = 3000;
    // What one step writes at most (a binary's head may go beyond): at the
    // largest file, some 64 frames of a millisecond or two each.
    static constexpr std::size_t kSliceBytes = std::size_t{1} << 20;

    // Once a frame, at `now` of the system's millisecond timer: begins a
    // write of what changed once the change has waited kSaveDelay, from a
    // snapshot of the entries that later changes do not touch, and writes
    // the next slice of a write under way.
    void step(std::uint32_t now);
    // Writes at once what changed since the file was read or written (at
    // shut-down), ending a write under way.
    void save();
    // Whether a write is under way, which the next step goes on with.
    bool writing() const { return mWriting != nullptr; }

    const std::string& path() const { return mPath; }

    // What flushes a descriptor to the disk (fsync; null restores it), so
    // that a test can see what is flushed and when.
    using SyncFunction = int (*)(int fd);
    static void setSync(SyncFunction function);

private:
    struct Entry {
        // Shaders known to compile hold no bytes. Never null; shared with a
        // write under way, so that a new binary replaces rather than alters.
        std::shared_ptr<const Binary> binary;
        // Ties the binary (none for a shader) to the key it is filed under.
        std::uint64_t check = 0;
        // The order of this run's first use; 0 while unused.
        std::uint64_t used = 0;
    };

    // An entry as a write keeps it.
    struct Item {
        std::uint64_t program;
        std::uint64_t check;
        std::shared_ptr<const Binary> binary;
    };
    struct Writing {
        std::vector<Item> items;
        std::string temporary;
        int fd = -1;
        // The item being written, whether its head is out, and how many of
        // its bytes.
        std::size_t next = 0;
        bool headed = false;
        std::size_t done = 0;
        // The hash of what was written; the bytes of the slice at hand.
        std::uint64_t hash = 0;
        std::vector<std::uint8_t> out;
    };

    void load();
    void use(Entry& entry);
    // The entries a save keeps, within the bounds, in their order.
    std::vector<Item> snapshot() const;
    void begin();
    // Writes up to `budget` bytes of the write under way, and ends it when
    // it is done or fails.
    void writeSlice(std::size_t budget);
    // Puts the temporary file in the file's place when it is `whole`.
    void finish(bool whole);
    // Drops the write under way, which a newer one replaces.
    void abandon();

    std::string mIdentity;
    std::string mPath;
    std::map<std::uint64_t, Entry> mEntries;
    std::uint64_t mUses = 0;
    bool mChanged = false;
    // When a step first saw the change.
    bool mChangeSeen = false;
    std::uint32_t mChangedAt = 0;
    std::unique_ptr<Writing> mWriting;
    // Off for the rest of the run once the file cannot be written.
    bool mSaving = true;
};

} // namespace platform::gpu::opengl
