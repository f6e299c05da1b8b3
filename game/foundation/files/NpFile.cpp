/*
 * Loads files through the engine's load thread, reads plain files directly, and writes files back,
 * packed on request. An open file has up to two sources of bytes: the engine file and a decoded
 * payload, which takes precedence in data() and size() and so in readByte() and readInt(). After
 * an open without waiting, isLoaded() has to turn true before data() gives the engine file's
 * bytes.
 */
#include "foundation/files/NpFile.h"

#include "foundation/files/ByteReader.h"
#include "foundation/files/ResourceCache.h"

#include "Tarvik/FileIO/FileSizes.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/FileIO/OutFile.h"
#include "Tarvik/FileIO/RegularFile.h"
#include "Tarvik/Threading/Sleep.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

NpFile::NpFile() : mDecoded(nullptr), mDecodedSize(0)
{
}

NpFile::~NpFile()
{
    mFile.release();
    freeDecoded();
}

void NpFile::freeDecoded()
{
    delete[] mDecoded;
    mDecoded = nullptr;
    mDecodedSize = 0;
}

void NpFile::open(const char* path, bool wait, bool decode, bool keepInCache)
{
    // An old payload has to go first: data() prefers it and would hide the newly opened file.
    freeDecoded();
    mFile = Tarvik::FileIO::InFile::create(path);
    if (keepInCache && ResourceCache::instance()) {
        ResourceCache::instance()->keepFile(mFile);
    }
    if (!wait) {
        return;
    }
    while (!mFile.isFinished()) {
        Tarvik::Threading::sleep(1);
    }
    if (!decode) {
        return;
    }

    // A save is what a player's machine wrote and may be damaged, so the file
    // is unpacked into a bounded scratch area and only a payload whose length
    // and checksum agree is kept; anything else becomes the empty text.
    int32_t length = 0;
    std::unique_ptr<char[]> scratch;
    if (!mFile.isError() && mFile.size() > 0) {
        scratch.reset(new char[kScratchSize]);
        length = unpack(scratch.get(), mFile.data(), mFile.size());
    }
    if (length < 0) {
        length = 0;
    }
    // The extra byte holds the NUL and keeps mDecoded non-null even at length 0. A damaged save
    // therefore reads as empty text; with a null pointer, data() would fall back to the packed
    // bytes.
    mDecoded = new char[static_cast<size_t>(length) + 1];
    if (length > 0) {
        std::memcpy(mDecoded, scratch.get(), static_cast<size_t>(length));
    }
    mDecoded[length] = '\0';
    mDecodedSize = length;
}

void NpFile::openOptional(const char* path)
{
    freeDecoded();
    mFile = Tarvik::FileIO::InFile::createOptional(path);
}

bool NpFile::isLoaded() const
{
    return mFile && mFile.isFinished();
}

const char* NpFile::data() const
{
    if (mDecoded) {
        return mDecoded;
    }
    return isLoaded() ? mFile.data() : nullptr;
}

int32_t NpFile::size() const
{
    if (mDecoded) {
        return mDecodedSize;
    }
    return isLoaded() ? mFile.size() : 0;
}

uint8_t NpFile::readByte(int32_t position) const
{
    return ByteReader::byteAt(data(), size(), position);
}

int32_t NpFile::readInt(int32_t offset, int32_t byteCount, bool littleEndian) const
{
    return ByteReader::intAt(data(), size(), offset, byteCount, littleEndian);
}

void NpFile::close()
{
    // The handle alone is dropped here, so data() still works after close() if the file was
    // decoded, and returns null if it was not.
    mFile.release();
}

bool NpFile::exists(const char* path)
{
    return path && Tarvik::FileIO::fileKind(Tarvik::FileIO::nativePath(path), Tarvik::FileIO::largestFileOf(path)) ==
                       Tarvik::FileIO::FileKind::Regular;
}

bool NpFile::isTaken(const char* path)
{
    // Unlike exists(), this accepts whatever kind or size of thing holds the name.
    return path && Tarvik::FileIO::fileKind(Tarvik::FileIO::nativePath(path), Tarvik::FileIO::kAnySize) !=
                       Tarvik::FileIO::FileKind::Missing;
}

bool NpFile::readPlain(const char* path, int64_t largest, std::string* bytes)
{
    bytes->clear();
    return path && Tarvik::FileIO::readRegularFile(Tarvik::FileIO::nativePath(path), largest, bytes);
}

bool NpFile::readText(String& out, const char* path)
{
    std::string bytes;
    const bool read = readPlain(path, kLargestText, &bytes);
    // After a failed read bytes is empty, so out loses its old text too.
    out.assign(bytes.data(), static_cast<int32_t>(bytes.size()));
    return read;
}

bool NpFile::write(const char* path, const char* data, int32_t count, bool encode)
{
    if (count < 0) {
        count = data ? static_cast<int32_t>(std::strlen(data)) : 0;
    }
    // Declared outside the if because data points into it until the file is written.
    Tarvik::Array<char> packed;
    if (encode) {
        // Packing comes before OutFile::create, so a refused payload never touches the existing
        // file. An empty payload still packs a five-byte block.
        if (NpFile::encode(&packed, data, count) == 0) {
            return false;
        }
        data = packed.data();
        count = packed.size();
    }
    Tarvik::FileIO::OutFile file = Tarvik::FileIO::OutFile::create(path, data, count);
    // The caller goes on only once the file is on disk; it sleeps until the
    // load thread says so rather than spinning beside it.
    file.wait();
    return !file.isError();
}

bool NpFile::readDocumentText(const char* path, String& text, int32_t& size)
{
    NpFile file;
    // The ring's handle outlives this local NpFile, so reading the document again can share the
    // loaded file.
    file.open(path, true, false, true);
    if (file.mFile.isError()) {
        return false;
    }
    text.assign(file.data(), file.size());
    size = file.size();
    return true;
}
