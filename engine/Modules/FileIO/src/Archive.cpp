#include "Archive.h"

#include "NativePath.h"
#include "SizeRefusals.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Compressor.h"
#include "Tarvik/FileIO/FileSizes.h"
#include "Tarvik/FileIO/RegularFile.h"

#include <sys/types.h>
#include <unistd.h>

namespace Tarvik {
namespace FileIO {

namespace {

// No path of the game comes near this; a longer name means a damaged table.
constexpr std::uint32_t kMaxNameLength = 1024;
// Each table entry holds five words before its name.
constexpr std::uint64_t kEntryHeaderSize = 20;

// The table stores '\' between folders. '/' is never a trail byte of a
// two-byte character, so every one of them is a separator.
std::string tableName(const char* path)
{
    std::string name(path);
    for (char& c : name) {
        if (c == '/') {
            c = '\\';
        }
    }
    return name;
}

// A regular file opened for binary reading; a folder, a pipe, a device or a
// file beyond the largest size counts as absent.
std::FILE* openStream(const std::string& native, std::int64_t largest)
{
    int fd = openRegularFile(native, largest);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
    }
    return stream;
}

// The length of the stream, left positioned at its start. Asked of the stream
// itself, so that a stream over memory measures the same as a file.
std::uint64_t streamSize(std::FILE* stream)
{
    std::uint64_t size = 0;
    if (::fseeko(stream, 0, SEEK_END) == 0) {
        off_t end = ::ftello(stream);
        size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    ::fseeko(stream, 0, SEEK_SET);
    return size;
}

bool seek(std::FILE* stream, std::uint64_t offset)
{
    return offset <= 0x7fffffffffffffffull && ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool readWords(std::FILE* stream, std::uint32_t* words, int count)
{
    unsigned char bytes[kEntryHeaderSize];
    std::size_t n = static_cast<std::size_t>(count) * 4;
    if (n > sizeof(bytes) || std::fread(bytes, 1, n, stream) != n) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const unsigned char* b = bytes + i * 4;
        words[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    return true;
}

} // namespace

Archive::Archive() : mPlain(true), mFileNumber(0), mBlockSize(0), mStream(nullptr)
{
}

Archive::Archive(const char* fileName) : mPlain(false), mFileNumber(0), mBlockSize(0), mStream(nullptr)
{
    mName = fileName;
    mStream = openStream(programPath(fileName), kAnySize);
    load();
}

Archive::Archive(std::FILE* stream, const char* fileName)
    : mPlain(false), mFileNumber(0), mBlockSize(0), mStream(stream)
{
    mName = fileName;
    load();
}

Archive::~Archive()
{
    if (mStream) {
        std::fclose(mStream);
    }
}

void Archive::load()
{
    if (!mStream) {
        refuse("can't open archive: ");
        return;
    }
    std::uint64_t size = streamSize(mStream);
    const char* failure = readTable(size);
    if (failure) {
        refuse(failure);
    }
}

// Every number of the table is outside input: the checks run in 64 bits, each
// entry's data must lie before the table, and the table inside the file.
const char* Archive::readTable(std::uint64_t size)
{
    if (size < 8) {
        return "archive size is illegal ( too small ): ";
    }
    std::uint32_t trailer[2];
    if (!seek(mStream, size - 8) || !readWords(mStream, trailer, 2)) {
        return "archive size is illegal ( too small ): ";
    }
    mBlockSize = trailer[0];
    std::uint64_t tableStart = static_cast<std::uint64_t>(trailer[1]) * trailer[0];
    if (tableStart + 12 >= size) {
        return "archive size is illegal ( wrong table ): ";
    }
    std::uint32_t fileNumber;
    if (!seek(mStream, tableStart) || !readWords(mStream, &fileNumber, 1)) {
        return "archive size is illegal ( wrong table ): ";
    }
    std::uint64_t tableEnd = size - 8;
    if (size < static_cast<std::uint64_t>(fileNumber) * 16 ||
        tableEnd - (tableStart + 4) < static_cast<std::uint64_t>(fileNumber) * kEntryHeaderSize) {
        return "archive size is illegal ( wrong file number ): ";
    }

    mEntries.setCapacity(static_cast<int>(fileNumber));
    std::uint64_t position = tableStart + 4;
    std::string name;
    for (std::uint32_t i = 0; i < fileNumber; ++i) {
        std::uint32_t words[5];
        if (tableEnd - position < kEntryHeaderSize || !readWords(mStream, words, 5)) {
            return "archive size is illegal ( wrong entry ): ";
        }
        position += kEntryHeaderSize;
        Entry e{words[0], words[1], words[2], words[3]};
        std::uint32_t nameLength = words[4];
        if (nameLength > kMaxNameLength || tableEnd - position < nameLength) {
            return "archive size is illegal ( wrong entry ): ";
        }
        name.resize(nameLength);
        if (nameLength > 0 && std::fread(name.data(), 1, nameLength, mStream) != nameLength) {
            return "archive size is illegal ( wrong entry ): ";
        }
        position += nameLength;

        std::uint64_t dataStart = static_cast<std::uint64_t>(e.block) * mBlockSize;
        bool packed = e.mSize != e.unpackedSize;
        bool dataInside = dataStart <= tableStart && tableStart - dataStart >= e.mSize;
        // A packed entry is read to the end of its buffer and unpacked towards
        // the start, so the buffer must hold the stream; it never needs more
        // than stream and file together.
        bool bufferFits = (!packed || e.bufferSize >= e.mSize) &&
                          e.bufferSize <= static_cast<std::uint64_t>(e.mSize) + e.unpackedSize + 1;
        if (!dataInside || !bufferFits) {
            return "archive size is illegal ( wrong entry ): ";
        }
        mEntries.add(name.c_str(), e);
    }
    mFileNumber = static_cast<int>(fileNumber);
    return nullptr;
}

void Archive::refuse(const char* message)
{
    gDebugStream << message << mName.c_str() << endl;
    if (mStream) {
        std::fclose(mStream);
        mStream = nullptr;
    }
    mEntries.setCapacity(0);
    mFileNumber = 0;
}

bool Archive::has(const char* path) const
{
    if (mPlain) {
        return fileKind(nativePath(path), largestFileOf(path)) == FileKind::Regular;
    }
    return findEntry(path) >= 0;
}

int Archive::findEntry(const char* path) const
{
    if (mFileNumber == 0) {
        return -1;
    }
    const int index = mEntries.find(tableName(path).c_str());
    if (mEntries.isEnd(index)) {
        return -1;
    }
    // An entry too large for its reader is passed over as a plain file of
    // that size is, before anything is read or allocated for it.
    const Entry& e = mEntries.value(index);
    const std::int64_t largest = largestFileOf(path);
    return e.mSize > largest || e.unpackedSize > largest ? -1 : index;
}

std::FILE* Archive::open(int* entryIndex, const char* path)
{
    *entryIndex = -1;
    if (mPlain) {
        return openStream(nativePath(path), largestFileOf(path));
    }
    const int index = findEntry(path);
    if (index < 0) {
        if (mFileNumber > 0 && !mEntries.isEnd(mEntries.find(tableName(path).c_str()))) {
            gDebugStream << "FileIO : larger than its reader takes, not read ( " << path << " in " << mName.c_str()
                         << " )" << endl;
            noteSizeRefusal(path, mName.c_str(), largestFileOf(path));
        }
        return nullptr;
    }
    const Entry& e = mEntries.value(index);
    if (!seek(mStream, static_cast<std::uint64_t>(e.block) * mBlockSize)) {
        return nullptr;
    }
    *entryIndex = index;
    return mStream;
}

void Archive::sizes(std::int64_t* storedSize, std::int64_t* unpackedSize, int entryIndex, std::FILE* stream)
{
    if (mPlain) {
        *storedSize = *unpackedSize = static_cast<std::int64_t>(streamSize(stream));
        return;
    }
    ASSERT(entryIndex >= 0);
    ASSERT(stream == mStream);
    const Entry& e = mEntries.value(entryIndex);
    *storedSize = e.mSize;
    *unpackedSize = e.unpackedSize;
}

const char* Archive::sizeFailure(std::int64_t storedSize, std::int64_t unpackedSize)
{
    if (unpackedSize > 0x7fffffff || storedSize > 0x7fffffff) {
        return "FileIO : file is too big! 2GB is maximum.";
    }
    if (unpackedSize > storedSize * Compressor::kLargestRatio) {
        return "FileIO : archive entry is damaged! its size is more than its stored bytes can unpack to.";
    }
    return nullptr;
}

char* Archive::allocate(std::int64_t storedSize, int entryIndex)
{
    if (mPlain) {
        ASSERT(entryIndex == -1);
        return new char[static_cast<std::size_t>(storedSize) + 1];
    }
    ASSERT(entryIndex >= 0);
    const Entry& e = mEntries.value(entryIndex);
    std::uint64_t whole = static_cast<std::uint64_t>(e.unpackedSize) + 1;
    return new char[static_cast<std::size_t>(e.bufferSize > whole ? e.bufferSize : whole)];
}

bool Archive::read(char* buffer, std::int64_t storedSize, int entryIndex, std::FILE* stream)
{
    std::size_t size = static_cast<std::size_t>(storedSize);
    if (mPlain) {
        return std::fread(buffer, 1, size, stream) != size;
    }
    ASSERT(stream == mStream);
    ASSERT(entryIndex >= 0);
    const Entry& e = mEntries.value(entryIndex);
    ASSERT(e.mSize == storedSize);
    bool packed = e.mSize != e.unpackedSize;
    char* at = packed ? buffer + (e.bufferSize - e.mSize) : buffer;
    if (std::fread(at, 1, size, stream) != size) {
        return true;
    }
    if (packed) {
        int written = 0;
        bool ok =
            Compressor::decompress(buffer, &written, at, static_cast<int>(e.mSize), static_cast<int>(e.unpackedSize));
        if (!ok || static_cast<std::uint32_t>(written) != e.unpackedSize) {
            gDebugStream << "Decompression Failed!" << endl;
            return true;
        }
    }
    return false;
}

void Archive::close(std::FILE* stream)
{
    if (mPlain && stream) {
        std::fclose(stream);
    }
}

} // namespace FileIO
} // namespace Tarvik
