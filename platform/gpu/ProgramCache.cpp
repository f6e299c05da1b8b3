#include "platform/gpu/ProgramCache.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gpu::opengl {
namespace {

constexpr char kMagic[8] = {'T', 'V', 'K', 'P', 'R', 'O', 'G', '1'};
// Bounds a damaged file cannot make us exceed.
constexpr std::uint32_t kMaxEntries = 4096;
constexpr std::uint32_t kMaxBinary = 16u << 20;
constexpr long kMaxFile = 64l << 20;

std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

std::string userCacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/tarvik";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/tarvik";
    }
    return {};
}

// Makes the folder and those above it; true when it exists afterwards.
bool makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : mBytes(bytes) {}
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
    const std::vector<std::uint8_t>& mBytes;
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
        folder = userCacheFolder();
    }
    if (!folder.empty()) {
        char name[40];
        std::snprintf(name, sizeof name, "/gl-programs-%016llx",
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

bool ProgramCache::compiles(std::uint64_t shader) const
{
    return mEntries.count(shader) != 0;
}

void ProgramCache::markCompiles(std::uint64_t shader)
{
    if (!mPath.empty() && mEntries.emplace(shader, Binary{}).second) {
        mChanged = true;
    }
}

const ProgramCache::Binary* ProgramCache::find(std::uint64_t program) const
{
    auto found = mEntries.find(program);
    return found != mEntries.end() && !found->second.bytes.empty() ? &found->second : nullptr;
}

void ProgramCache::store(std::uint64_t program, Binary binary)
{
    if (mPath.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBinary ||
        mEntries.size() >= kMaxEntries) {
        return;
    }
    mEntries[program] = std::move(binary);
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
    FILE* file = std::fopen(mPath.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size > 0 && size <= kMaxFile && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                bytes.clear();
            }
        }
    }
    std::fclose(file);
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
    std::map<std::uint64_t, Binary> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t program = 0;
        Binary binary;
        if (!reader.take(&program, sizeof program) || !reader.take(&binary.format, sizeof binary.format) ||
            !reader.take(&length, sizeof length) || length > kMaxBinary) {
            return;
        }
        binary.bytes.resize(length);
        if (!reader.take(binary.bytes.data(), length)) {
            return;
        }
        entries[program] = std::move(binary);
    }
    if (reader.at() == bytes.size()) {
        mEntries = std::move(entries);
    }
}

void ProgramCache::save()
{
    if (!mChanged || mPath.empty()) {
        return;
    }
    mChanged = false;
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put(out, static_cast<std::uint32_t>(mIdentity.size()));
    out.insert(out.end(), mIdentity.begin(), mIdentity.end());
    put(out, static_cast<std::uint32_t>(mEntries.size()));
    for (const auto& [program, binary] : mEntries) {
        put(out, program);
        put(out, binary.format);
        put(out, static_cast<std::uint32_t>(binary.bytes.size()));
        out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
    }
    put(out, fnv(out.data(), out.size()));

    const std::string folder = mPath.substr(0, mPath.rfind('/'));
    if (!makeFolders(folder)) {
        return;
    }
    const std::string temporary = mPath + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    std::size_t written = 0;
    while (written < out.size()) {
        ssize_t n = write(fd, out.data() + written, out.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    bool whole = written == out.size();
    if (close(fd) != 0) {
        whole = false;
    }
    if (!whole || std::rename(temporary.c_str(), mPath.c_str()) != 0) {
        unlink(temporary.c_str());
    }
}

} // namespace platform::gpu::opengl
