#pragma once
// Where components live. A frame walks every component that uses a hook, in
// the order they started, so they are kept packed by size in large blocks:
// components made one after another sit next to each other in memory instead
// of between the objects, names and vectors made with them. That keeps a
// frame's walk inside the cache (on a 1,000-object scene it is most of the
// frame's cost).
//
// Freed slots are reused by the next component of the same size class;
// blocks stay until the process ends. Big components (over kMaxPooled bytes)
// and over-aligned ones go to the global heap, and so does everything in an
// AddressSanitizer build, where the heap's own checks matter more.

#include <cstddef>

namespace ww::componentPool {

inline constexpr std::size_t kMaxPooled = 512;

void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;

}  // namespace ww::componentPool
