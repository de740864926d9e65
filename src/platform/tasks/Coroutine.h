#pragma once
// Frame tasks as C++20 coroutines. A function returning Coroutine may
// co_await NextFrame{}, WaitForSeconds{s} (frame time), WaitForSecondsRealtime{s}
// or an AsyncOperationPtr. Behaviour::StartCoroutine runs the first step at once.
// Frames come from a pooled allocator so starting tasks in play costs no heap.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/CoroutineCompat.h"

namespace Nuvra::Platform {

/// What a suspended task waits for.
struct TaskWait {
    enum class Kind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, Operation };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double until = 0.0;       // for the timed waits
    AsyncOperationPtr operation;
};

class Coroutine {
public:
    struct promise_type {
        TaskWait wait;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size);
    };
    using Handle = Coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    /// Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies a started task; stale handles are ignored.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle a, CoroutineHandle b) { return a.id == b.id; }
};

namespace Detail {
// The running engine's frame and clocks (0 without one): defined by the core, which
// runs the tasks, so this floor needs nothing of it at compile time.
std::uint64_t CurrentFrame();
double CurrentTime();
double CurrentRealTime();
}  // namespace Detail

/// Resumes in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::NextFrame, Detail::CurrentFrame(), 0.0, nullptr};
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose scaled time reaches now + seconds (never this frame).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::Seconds, Detail::CurrentFrame(), Detail::CurrentTime() + seconds, nullptr};
    }
    void await_resume() const noexcept {}
};

/// Like WaitForSeconds, counting real time since start.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::RealSeconds, Detail::CurrentFrame(), Detail::CurrentRealTime() + seconds,
                            nullptr};
    }
    void await_resume() const noexcept {}
};

struct OperationAwaiter {
    AsyncOperationPtr operation;
    bool await_ready() const noexcept { return !operation || operation->IsDone(); }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = {TaskWait::Kind::Operation, Detail::CurrentFrame(), 0.0, operation};
    }
    void await_resume() const noexcept {}
};

inline OperationAwaiter operator co_await(AsyncOperationPtr operation) { return {std::move(operation)}; }

}  // namespace Nuvra::Platform
