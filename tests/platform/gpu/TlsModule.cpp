// A loaded library with thread-local storage of its own, as the GL driver's
// libraries have: its block is allocated on a thread's first use.
namespace {

thread_local char gBlock[24];

} // namespace

extern "C" char* tlsModuleBlock()
{
    gBlock[0] = 1;
    return gBlock;
}
