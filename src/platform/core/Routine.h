#pragma once
// Resumable routines as C++20 coroutines.
//
//   ww::Routine PlayerControl::allowMoving() {
//       ...                                  // runs inside startRoutine()
//       co_await ww::waitSeconds(3.0);       // game time
//       co_await ww::nextFrame();
//   }
//   startRoutine(allowMoving());
//
// Make routines member functions, or free functions taking arguments by
// value: a capturing lambda that is itself a coroutine dangles once the
// lambda object dies.

#include "platform/core/Coroutine.h"

#include <exception>
#include <utility>

namespace ww {

class Routine {
public:
    struct promise_type {
        // What the routine waits for; set by the awaiters below.
        double wakeAt = 0.0;      // game time, seconds
        bool waitsFrame = false;  // resume in the next frame whatever the time

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler, which then owns it.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Game time now, for the awaiters (the running engine's clock).
double routineClockNow();

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitsFrame = false;
        h.promise().wakeAt = routineClockNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitsFrame = true; }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace ww
