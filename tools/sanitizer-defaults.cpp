// Built into the game and the tests in the sanitizer build only, so that
// every way of running them (make test, ctest, the executable by hand) gets
// the same AddressSanitizer defaults; ASAN_OPTIONS still overrides each one.
//
// intercept_tls_get_addr=0: GCC 12's LeakSanitizer records the thread-local
// block of every dlopen'd library from inside __tls_get_addr, and it guesses
// the block's bounds from the 16 bytes in front of it whenever the block
// starts 16 bytes into a page. glibc allocates such blocks with malloc, so
// in front of them lies an allocator header, not a TLS header: Mesa's GL
// libraries' small block then and again (it depends on the order of
// allocations, so on the machine's load) got recorded as 0x2f52-0x1800004054,
// and the leak check at exit faulted scanning it ("Tracer caught signal 11").
// Untracked, those blocks are ordinary heap blocks, reached and scanned
// through the thread's DTV like any other.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
