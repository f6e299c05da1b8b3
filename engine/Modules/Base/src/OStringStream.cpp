/*
 * Collects text a character at a time in a linked list of fixed-size chunks, so appending never
 * moves what is stored. Text passes through append, which escapes control bytes, to appendRaw, the
 * one place that grows the list. get joins the chunks into one null-terminated array, and clear
 * frees them for reuse.
 */
#include "Tarvik/Base/OStringStream.h"

#include "Tarvik/Math/Functions.h"

#include <cstring>

namespace Tarvik {

class OStringStream::Impl {
public:
    struct Chunk {
        Chunk* next;
        char bytes[1]; // chunk-size bytes follow
    };

    // mUsed starts equal to the chunk size, as if a tail were full, so the first appendRaw
    // allocates and an empty stream owns no chunk.
    explicit Impl(int chunkSize) : mChunkSize(chunkSize), mTotalSize(0), mHead(nullptr), mTail(nullptr), mUsed(chunkSize) {}
    ~Impl() { clear(); }

    void appendRaw(char c)
    {
        if (mUsed == mChunkSize) {
            void* memory = ::operator new(sizeof(Chunk) + static_cast<std::size_t>(mChunkSize));
            Chunk* chunk = static_cast<Chunk*>(memory);
            chunk->next = nullptr;
            if (mTail) {
                mTail->next = chunk;
            } else {
                mHead = chunk;
            }
            mTail = chunk;
            mUsed = 0;
        }
        mTail->bytes[mUsed++] = c;
        ++mTotalSize;
    }

    void append(char c)
    {
        unsigned char b = static_cast<unsigned char>(c);
        // Bytes from 128 up pass unchanged, which keeps two-byte characters whole; a carriage
        // return (13) becomes '%' and two hex characters, adding 3 to the size.
        if (b == '\n' || b == '\t' || (b >= 32 && b != 127)) {
            appendRaw(c);
            return;
        }
        char hex[2];
        Math::writeHexByte(hex, c);
        appendRaw('%');
        appendRaw(hex[0]);
        appendRaw(hex[1]);
    }

    void clear()
    {
        for (Chunk* c = mHead; c;) {
            Chunk* next = c->next;
            ::operator delete(c);
            c = next;
        }
        mHead = mTail = nullptr;
        mUsed = mChunkSize;
        mTotalSize = 0;
    }

    void copyTo(char* out) const
    {
        for (const Chunk* c = mHead; c; c = c->next) {
            // Only the tail can be partly filled; each chunk before it was full when the next was
            // added.
            std::size_t n = c == mTail ? static_cast<std::size_t>(mUsed) : static_cast<std::size_t>(mChunkSize);
            std::memcpy(out, c->bytes, n);
            out += n;
        }
        *out = '\0';
    }

    int mChunkSize;
    int mTotalSize;
    Chunk* mHead;
    Chunk* mTail;
    int mUsed;
};

OStringStream::OStringStream(int chunkSize) : mImpl(new Impl(chunkSize))
{
    ASSERT(chunkSize > 0 && "OStringStream : chunk size must be positive.");
}

OStringStream::~OStringStream()
{
    delete mImpl;
}

OStringStream& OStringStream::operator<<(char c)
{
    mImpl->append(c);
    return *this;
}

OStringStream& OStringStream::operator<<(const char* text)
{
    for (; *text; ++text) {
        mImpl->append(*text);
    }
    return *this;
}

OStringStream& OStringStream::operator<<(const std::string& text)
{
    // c_str() ends at the first null byte, so text after one is not written.
    return *this << text.c_str();
}

int OStringStream::size() const
{
    return mImpl->mTotalSize;
}

void OStringStream::clear()
{
    mImpl->clear();
}

void OStringStream::get(Array<char>* out) const
{
    out->setSize(mImpl->mTotalSize + 1);
    mImpl->copyTo(out->data());
}

} // namespace Tarvik
