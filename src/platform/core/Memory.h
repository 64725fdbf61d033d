#pragma once
// The process's own memory, as the operating system counts it, and the two
// allocator settings that keep it from only ever growing.

#include <cstddef>

namespace ww::memory {

// Large blocks (texture storage, pixel and vertex arrays, a scene's buffers)
// are mapped on their own and handed back to the system when freed, rather
// than carved from the heap where a few small survivors pin them for good.
// Call once, before the first big allocation.
void tuneAllocator();

// Hands the free pages inside the heap back to the system. Walks the heap, so
// it belongs at a moment the player does not see: after a scene's resources
// have been freed, not every frame.
void releaseFreedMemory();

// Resident set now and at its highest so far, in bytes; 0 where the system
// does not say.
std::size_t residentBytes();
std::size_t peakResidentBytes();

}  // namespace ww::memory
