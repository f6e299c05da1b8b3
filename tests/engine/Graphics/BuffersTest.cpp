/*
 * Checks vertex and index buffers against a recording device: their sizes, locking, shared
 * ownership and failures. The tests create a manager first, use the buffer handles, then compare
 * the logged device calls or the state of the handles. Failures are injected by call name and stop
 * the process, so they run in child processes.
 */
#include "RecordingManager.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
namespace gpu = platform::gpu;
using namespace Tarvik::Graphics;

namespace {

using Buffers = RecordingManager;

} // namespace

TEST_F(Buffers, SizesCountsAndLocking)
{
    create();
    VertexBuffer vertices = VertexBuffer::create(3);
    IndexBuffer indices = IndexBuffer::create(6);
    EXPECT_EQ(vertices.vertexNumber(), 3);
    EXPECT_EQ(indices.indexNumber(), 6);

    Vertex* vertex = vertices.lock();
    ASSERT_NE(vertex, nullptr);
    vertex[2].v = 0.5f;
    // unlock() takes the pointer's address so that it can null it, which keeps the caller from
    // writing through it afterwards.
    vertices.unlock(&vertex);
    EXPECT_EQ(vertex, nullptr);
    std::uint16_t* index = indices.lock();
    ASSERT_NE(index, nullptr);
    index[5] = 2;
    indices.unlock(&index);
    EXPECT_EQ(index, nullptr);
    // Locked whole, and the contents stay.
    vertex = vertices.lock();
    EXPECT_EQ(vertex[2].v, 0.5f);
    vertices.unlock(&vertex);

    // Three vertices take 120 bytes, 40 each, and six 16-bit indices take 12. The numbers #7 and
    // #8 tie each lock to its buffer.
    EXPECT_THAT(takeCalls(), ElementsAre("CreateVertexBuffer 120 -> #7", "CreateIndexBuffer 12 -> #8", "Lock #7",
                                         "Unlock #7", "Lock #8", "Unlock #8", "Lock #7", "Unlock #7"));
}

TEST_F(Buffers, HandlesTestValidAndShare)
{
    create();
    VertexBuffer empty;
    EXPECT_FALSE(empty);
    VertexBuffer vertices = VertexBuffer::create(3);
    EXPECT_TRUE(vertices);
    VertexBuffer copy = vertices;
    EXPECT_TRUE(copy == vertices);
    // Releasing empties this handle alone; the buffer lives on while another handle refers to it.
    vertices.release();
    EXPECT_FALSE(vertices);
    // The copy keeps the buffer.
    EXPECT_EQ(copy.vertexNumber(), 3);
    IndexBuffer indices = IndexBuffer::create(1);
    EXPECT_TRUE(indices);
    // Assigning an empty handle lets go of the buffer just as release() does.
    indices = IndexBuffer();
    EXPECT_FALSE(indices);
}

using BuffersDeathTest = Buffers;

TEST_F(BuffersDeathTest, BadSizesAndFailedCallsStop)
{
    // The lambdas capture nothing, so they fit a plain function pointer. For the first case,
    // 0x7fffffff vertices of 40 bytes need 85899345880 bytes, far above the 32-bit limit of
    // 4294967295.
    struct Case {
        const char* message;
        void (*run)();
    } cases[] = {
        // A byte size that would not fit 32 bits gives no smaller buffer.
        {"buffer size out of range.", [] { VertexBuffer::create(0x7fffffff); }},
        {"buffer size out of range.", [] { IndexBuffer::create(-1); }},
        {"CreateVertexBuffer : OUT OF VIDEO MEMORY",
         [] {
             sRecorder->inject("CreateVertexBuffer", gpu::OUT_OF_VIDEO_MEMORY);
             VertexBuffer::create(3);
         }},
        {"CreateIndexBuffer : failed",
         [] {
             sRecorder->inject("CreateIndexBuffer", gpu::NOT_AVAILABLE);
             IndexBuffer::create(3);
         }},
        {"Lock : INVALID CALL",
         [] {
             VertexBuffer vertices = VertexBuffer::create(3);
             sRecorder->inject("Lock", gpu::INVALID_CALL);
             vertices.lock();
         }},
    };
    // create() runs inside the child, so each case starts with a new manager and its injected
    // failure cannot leak into the next.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                create();
                c.run();
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.message;
    }
}
