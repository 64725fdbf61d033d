#pragma once
// The coroutine library under one name. The browser build's libc++ (clang 14,
// Emscripten 3.1.6) has it only as <experimental/coroutine>; the desktop's
// libstdc++ has <coroutine>. The compiler's own coroutine support is C++20 in
// both, so only the library's namespace differs.

#if __has_include(<coroutine>)
#include <coroutine>
namespace ww::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace ww::coro
#else
#include <experimental/coroutine>
namespace ww::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace ww::coro
#endif
