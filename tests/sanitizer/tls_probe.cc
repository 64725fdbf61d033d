// Opens the library named on the command line and touches its thread-local
// block for the first time when the next small allocation is bound to start
// 16 bytes into a page, then exits, so that the leak check at exit scans a
// block placed where the sanitizer runtime used to misread its bounds (see
// tools/sanitizer-defaults.cpp). Run it with ASAN_OPTIONS=quarantine_size_mb=0:
// thread_local_quarantine_size_kb=0, so that a freed block is the next one
// handed out. (.cc, not .cpp, keeps it out of the test executable's sources.)

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kKept = 1 << 14;
void* kept[kKept];  // still reachable at exit, so not a leak

bool startsSixteenIntoAPage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 4096 == 16; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto address = reinterpret_cast<int* (*)()>(dlsym(lib, "probeValueAddress"));
    if (!address) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // The C library allocates the block with malloc, perhaps after a few
    // small allocations of its own: free several blocks that start 16 bytes
    // into a page, and the thread-local one is among them.
    void* spare[8];
    int spares = 0;
    for (int n = 0; spares < 8 && n < kKept;) {
        void* p = std::malloc(sizeof(int));
        if (startsSixteenIntoAPage(p))
            spare[spares++] = p;
        else
            kept[n++] = p;
    }
    for (int i = 0; i < spares; ++i) std::free(spare[i]);

    int* value = address();
    *value = 1;
    std::printf("thread-local block at page offset %d\n",
                static_cast<int>(reinterpret_cast<std::uintptr_t>(value) % 4096));
    std::fflush(stdout);
    return 0;
}
