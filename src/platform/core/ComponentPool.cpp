#include "platform/core/ComponentPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define WW_POOL_COMPONENTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_POOL_COMPONENTS 0
#endif
#endif
#ifndef WW_POOL_COMPONENTS
#define WW_POOL_COMPONENTS 1
#endif

namespace ww::componentPool {
namespace {

constexpr std::size_t kGranule = 16;  // every size class is a multiple: keeps max_align_t alignment
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::align_val_t kBlockAlign{64};

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    std::byte* bump = nullptr;  // next unused slot of the newest block
    std::byte* end = nullptr;
};

// Engines may live on several threads (tests run them side by side), so the
// pool is shared behind a lock; allocation is rare next to the frame's walk.
struct Pool {
    std::mutex lock;
    std::array<SizeClass, kClasses> classes;
    struct BlockDelete {
        void operator()(std::byte* p) const noexcept { ::operator delete(p, kBlockAlign); }
    };
    std::vector<std::unique_ptr<std::byte, BlockDelete>> blocks;

    void* take(std::size_t index) {
        const std::size_t slot = (index + 1) * kGranule;
        std::lock_guard guard(lock);
        SizeClass& c = classes[index];
        if (FreeSlot* s = c.free) {
            c.free = s->next;
            return s;
        }
        if (c.bump == nullptr || c.end - c.bump < static_cast<std::ptrdiff_t>(slot)) {
            // Cache-line aligned, so a 64-byte component takes exactly one line.
            blocks.emplace_back(static_cast<std::byte*>(::operator new(kBlockBytes, kBlockAlign)));
            c.bump = blocks.back().get();
            c.end = c.bump + kBlockBytes;
        }
        void* p = c.bump;
        c.bump += slot;
        return p;
    }

    void give(void* p, std::size_t index) noexcept {
        std::lock_guard guard(lock);
        auto* s = static_cast<FreeSlot*>(p);
        s->next = classes[index].free;
        classes[index].free = s;
    }
};

Pool& pool() {
    // Never destroyed: components of engines that outlive static destruction
    // (a leaked test engine, an exit path) may still be freed into it.
    static Pool* p = new Pool;
    return *p;
}

bool pooled(std::size_t size) { return WW_POOL_COMPONENTS && size > 0 && size <= kMaxPooled; }
std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* allocate(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    return pool().take(classOf(size));
}

void release(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    if (!pooled(size)) {
        // Unsized: clang 14 declares the sized global delete only with -fsized-deallocation.
        ::operator delete(p);
        return;
    }
    pool().give(p, classOf(size));
}

}  // namespace ww::componentPool
