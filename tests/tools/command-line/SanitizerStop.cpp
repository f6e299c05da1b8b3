// sanitizer-stop heap|undefined|leak: a program of the test build that the
// sanitizers stop, as they would stop a tool with a fault of that kind: a
// read past a heap block, a signed overflow, a block never freed.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* kind = argc == 2 ? argv[1] : "";
    // Through a volatile, so that the compiler sees no constant to fold.
    volatile int count = 4;
    if (std::strcmp(kind, "heap") == 0) {
        char* block = static_cast<char*>(std::malloc(count));
        const int past = block[count];
        std::free(block);
        return past;
    }
    if (std::strcmp(kind, "undefined") == 0) {
        volatile int largest = INT_MAX;
        return largest + count > 0 ? 0 : 1;
    }
    if (std::strcmp(kind, "leak") == 0) {
        // Held by nothing once main returns.
        void* leaked = std::malloc(count);
        std::printf("%p\n", leaked);
        return 0;
    }
    std::fputs("usage: sanitizer-stop heap|undefined|leak\n", stderr);
    return 2;
}
