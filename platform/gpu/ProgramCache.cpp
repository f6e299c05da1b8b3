#include "platform/gpu/ProgramCache.h"

#include "platform/system/Debug.h"
#include "platform/system/RegularFile.h"
#include "platform/system/UserFolders.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gpu::opengl {
namespace {

// A file of an older layout reads as not a cache file: it is rebuilt.
constexpr char kMagic[8] = {'T', 'V', 'K', 'P', 'R', 'O', 'G', '2'};
constexpr char kFilePrefix[] = "gl-programs-";
constexpr char kTemporarySuffix[] = ".tmp";
// A temporary file this old was left by a writer that died: a live one
// renames its own within a second or so of frames (the largest file at one
// slice a frame).
constexpr std::time_t kStaleSeconds = 60;
// Program, format, length and check before an entry's bytes.
constexpr std::size_t kEntryHead = 24;

std::atomic<ProgramCache::SyncFunction> gSync{nullptr};

int sync(int fd)
{
    ProgramCache::SyncFunction function = gSync.load();
    return function ? function(fd) : fsync(fd);
}

std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

void report(const std::string& path, const char* what)
{
    platform::debugOutput(("ProgramCache: " + path + ": " + what + "\n").c_str());
}

// A failed save says what the system gave as its cause (a permission, a full
// disk), read from errno before anything else can change it.
void reportCause(const std::string& path, const char* what)
{
    const int cause = errno;
    report(path, (std::string(what) + ": " + std::strerror(cause) + ": the linked programs are not kept").c_str());
}

bool endsWith(const char* name, const char* suffix)
{
    const std::size_t length = std::strlen(name);
    const std::size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0;
}

// Removes the temporary files of every driver's cache that writers which
// died left in the folder.
void removeStaleTemporaries(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* found = readdir(listing)) {
        if (std::strncmp(found->d_name, kFilePrefix, sizeof kFilePrefix - 1) != 0 ||
            !endsWith(found->d_name, kTemporarySuffix)) {
            continue;
        }
        struct stat info;
        if (fstatat(dirfd(listing), found->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_mtime + kStaleSeconds < now) {
            unlinkat(dirfd(listing), found->d_name, 0);
        }
    }
    closedir(listing);
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : mBytes(bytes) {}
    bool take(void* out, std::size_t size)
    {
        if (mBytes.size() - mAt < size) {
            return false;
        }
        if (size == 0) {
            return true;
        }
        std::memcpy(out, mBytes.data() + mAt, size);
        mAt += size;
        return true;
    }
    std::size_t at() const { return mAt; }

private:
    const std::string& mBytes;
    std::size_t mAt = 0;
};

template <typename T>
void put(std::vector<std::uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

ProgramCache::ProgramCache(std::string identity, std::string folder) : mIdentity(std::move(identity))
{
    if (folder.empty()) {
        folder = userFolder("XDG_CACHE_HOME", ".cache");
    }
    if (!folder.empty()) {
        char name[40];
        std::snprintf(name, sizeof name, "/%s%016llx", kFilePrefix,
                      static_cast<unsigned long long>(key(mIdentity)));
        mPath = folder + name;
        load();
    }
}

std::uint64_t ProgramCache::key(const std::string& text)
{
    return fnv(text.data(), text.size());
}

std::uint64_t ProgramCache::combine(std::uint64_t first, std::uint64_t second)
{
    return fnv(&second, sizeof second, fnv(&first, sizeof first));
}

std::uint64_t ProgramCache::check(std::uint64_t program, const Binary& binary)
{
    // Seeded apart from the file's own hash, which covers the same bytes.
    const std::uint64_t seed =
        fnv(&binary.format, sizeof binary.format, fnv(&program, sizeof program, 0x9e3779b97f4a7c15ull));
    return fnv(binary.bytes.data(), binary.bytes.size(), seed);
}

void ProgramCache::use(Entry& entry)
{
    if (entry.used == 0) {
        entry.used = ++mUses;
    }
}

bool ProgramCache::compiles(std::uint64_t shader)
{
    auto found = mEntries.find(shader);
    if (found == mEntries.end()) {
        return false;
    }
    use(found->second);
    return true;
}

void ProgramCache::markCompiles(std::uint64_t shader)
{
    if (mPath.empty()) {
        return;
    }
    auto [entry, added] = mEntries.try_emplace(shader);
    if (added) {
        entry->second.binary = std::make_shared<const Binary>();
        entry->second.check = check(shader, *entry->second.binary);
    }
    use(entry->second);
    mChanged = mChanged || added;
}

const ProgramCache::Binary* ProgramCache::find(std::uint64_t program)
{
    auto found = mEntries.find(program);
    if (found == mEntries.end() || found->second.binary->bytes.empty()) {
        return nullptr;
    }
    use(found->second);
    return found->second.binary.get();
}

void ProgramCache::store(std::uint64_t program, Binary binary)
{
    if (mPath.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBinary) {
        return;
    }
    Entry& entry = mEntries[program];
    entry.check = check(program, binary);
    entry.binary = std::make_shared<const Binary>(std::move(binary));
    use(entry);
    mChanged = true;
}

void ProgramCache::forget(std::uint64_t program)
{
    if (mEntries.erase(program) != 0) {
        mChanged = true;
    }
}

void ProgramCache::load()
{
    // Without blocking, and only what a save writes: whatever else stands
    // at the path reads as empty.
    std::string bytes;
    std::string why;
    if (!readRegularFile(mPath, static_cast<std::int64_t>(kMaxFile), &bytes, &why)) {
        if (why == kRefusedFolder) {
            // A rename cannot replace a folder: nothing would ever be kept.
            report(mPath, "a folder, not a file: the linked programs are not kept");
            mSaving = false;
        } else if (!why.empty()) {
            report(mPath, (why + ": read as empty, replaced at the next save").c_str());
        }
        return;
    }
    // Magic, identity, entries, then the hash of all before it.
    std::uint64_t sum = 0;
    if (bytes.size() < sizeof kMagic + sizeof sum || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return;
    }
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    bytes.resize(bytes.size() - sizeof sum);
    if (fnv(bytes.data(), bytes.size()) != sum) {
        return;
    }
    Reader reader(bytes);
    char magic[sizeof kMagic];
    std::uint32_t length = 0, count = 0;
    if (!reader.take(magic, sizeof magic) || !reader.take(&length, sizeof length) || length != mIdentity.size()) {
        return;
    }
    std::string identity(length, '\0');
    if (!reader.take(identity.data(), length) || identity != mIdentity || !reader.take(&count, sizeof count) ||
        count > kMaxEntries) {
        return;
    }
    std::map<std::uint64_t, Entry> entries;
    std::uint32_t misfiled = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t program = 0, filed = 0;
        Binary binary;
        if (!reader.take(&program, sizeof program) || !reader.take(&binary.format, sizeof binary.format) ||
            !reader.take(&length, sizeof length) || length > kMaxBinary || !reader.take(&filed, sizeof filed)) {
            return;
        }
        binary.bytes.resize(length);
        if (!reader.take(binary.bytes.data(), length)) {
            return;
        }
        if (filed != check(program, binary)) {
            ++misfiled;
            continue;
        }
        Entry& entry = entries[program];
        entry.binary = std::make_shared<const Binary>(std::move(binary));
        entry.check = filed;
    }
    if (reader.at() != bytes.size()) {
        return;
    }
    mEntries = std::move(entries);
    if (misfiled > 0) {
        // The rest of the file holds: only these programs are compiled
        // again, and the next save leaves them out.
        report(mPath, (std::to_string(misfiled) +
                       " entries filed under a key not their own: compiled from the sources, mended at the next save")
                          .c_str());
        mChanged = true;
    }
}

std::vector<ProgramCache::Item> ProgramCache::snapshot() const
{
    // What this run used, in the order of first use, before what it did not.
    std::vector<std::map<std::uint64_t, Entry>::const_iterator> order;
    order.reserve(mEntries.size());
    for (auto entry = mEntries.begin(); entry != mEntries.end(); ++entry) {
        order.push_back(entry);
    }
    auto rank = [](const Entry& entry) { return entry.used != 0 ? entry.used : UINT64_MAX; };
    std::stable_sort(order.begin(), order.end(),
                     [&rank](const auto& a, const auto& b) { return rank(a->second) < rank(b->second); });

    std::size_t size = sizeof kMagic + 4 + mIdentity.size() + 4 + 8;
    std::vector<Item> kept;
    if (size > kMaxFile) {
        return kept;
    }
    for (const auto& entry : order) {
        const std::size_t entrySize = kEntryHead + entry->second.binary->bytes.size();
        if (kept.size() == kMaxEntries) {
            break;
        }
        if (size + entrySize <= kMaxFile) {
            kept.push_back({entry->first, entry->second.check, entry->second.binary});
            size += entrySize;
        }
    }
    return kept;
}

void ProgramCache::step(std::uint32_t now)
{
    if (mWriting == nullptr && mChanged && mSaving && !mPath.empty()) {
        if (!mChangeSeen) {
            mChangeSeen = true;
            mChangedAt = now;
        }
        // The timer wraps: only the difference counts.
        if (static_cast<std::uint32_t>(now - mChangedAt) >= kSaveDelay) {
            begin();
        }
    }
    if (mWriting != nullptr) {
        writeSlice(kSliceBytes);
    }
}

void ProgramCache::save()
{
    // What a write under way holds may be older than the entries: it starts
    // again from them.
    if (mWriting != nullptr && mChanged) {
        abandon();
    }
    if (mWriting == nullptr && mChanged && mSaving && !mPath.empty()) {
        begin();
    }
    if (mWriting != nullptr) {
        writeSlice(SIZE_MAX);
    }
}

void ProgramCache::begin()
{
    mChanged = false;
    mChangeSeen = false;
    std::vector<Item> items = snapshot();
    const std::string folder = mPath.substr(0, mPath.rfind('/'));
    if (!makeFolders(folder)) {
        reportCause(folder, "cannot be made a folder");
        mSaving = false;
        return;
    }
    removeStaleTemporaries(folder);
    // A name of its own, made by this call: nothing planted at a name we
    // chose (a link to another file, say) is opened or followed.
    auto writing = std::make_unique<Writing>();
    writing->temporary = mPath + ".XXXXXX" + kTemporarySuffix;
    writing->fd = mkostemps(writing->temporary.data(), sizeof kTemporarySuffix - 1, O_CLOEXEC);
    if (writing->fd < 0) {
        reportCause(folder, "no temporary file can be made");
        mSaving = false;
        return;
    }
    writing->items = std::move(items);
    writing->hash = fnv(nullptr, 0);
    writing->out.assign(kMagic, kMagic + sizeof kMagic);
    put(writing->out, static_cast<std::uint32_t>(mIdentity.size()));
    writing->out.insert(writing->out.end(), mIdentity.begin(), mIdentity.end());
    put(writing->out, static_cast<std::uint32_t>(writing->items.size()));
    mWriting = std::move(writing);
}

void ProgramCache::writeSlice(std::size_t budget)
{
    Writing& writing = *mWriting;
    std::vector<std::uint8_t>& out = writing.out;
    // The bytes of this call: what is left of the file's head, then entries
    // until the budget is spent, a binary split where it runs out.
    while (out.size() < budget && writing.next < writing.items.size()) {
        const Item& item = writing.items[writing.next];
        const std::vector<std::uint8_t>& bytes = item.binary->bytes;
        if (!writing.headed) {
            put(out, item.program);
            put(out, item.binary->format);
            put(out, static_cast<std::uint32_t>(bytes.size()));
            put(out, item.check);
            writing.headed = true;
        }
        const std::size_t part = std::min(bytes.size() - writing.done, budget - std::min(budget, out.size()));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(writing.done),
                   bytes.begin() + static_cast<std::ptrdiff_t>(writing.done + part));
        writing.done += part;
        if (writing.done == bytes.size()) {
            ++writing.next;
            writing.done = 0;
            writing.headed = false;
        }
    }
    writing.hash = fnv(out.data(), out.size(), writing.hash);
    const bool last = writing.next == writing.items.size();
    if (last) {
        put(out, writing.hash);
    }
    std::size_t written = 0;
    while (written < out.size()) {
        ssize_t n = write(writing.fd, out.data() + written, out.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool whole = written == out.size();
    out.clear();
    if (!whole || last) {
        finish(whole);
    }
}

void ProgramCache::setSync(SyncFunction function)
{
    gSync.store(function);
}

void ProgramCache::finish(bool whole)
{
    std::unique_ptr<Writing> writing = std::move(mWriting);
    // The file is on the disk before it takes the old one's name, so that a
    // power cut leaves the one or the other whole, as the saves' writer does.
    if (whole && sync(writing->fd) != 0) {
        whole = false;
    }
    if (close(writing->fd) != 0) {
        whole = false;
    }
    if (whole && std::rename(writing->temporary.c_str(), mPath.c_str()) == 0) {
        // The rename is an entry of the folder. A folder that cannot be
        // flushed costs no more than a rebuild of the programs next run.
        const std::string folder = mPath.substr(0, mPath.rfind('/') + 1);
        const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            sync(fd);
            close(fd);
        }
        return;
    }
    unlink(writing->temporary.c_str());
    report(mPath, "cannot be written: the linked programs are not kept");
    mSaving = false;
}

void ProgramCache::abandon()
{
    std::unique_ptr<Writing> writing = std::move(mWriting);
    close(writing->fd);
    unlink(writing->temporary.c_str());
}

ProgramCache::~ProgramCache()
{
    if (mWriting != nullptr) {
        abandon();
    }
}

} // namespace platform::gpu::opengl
