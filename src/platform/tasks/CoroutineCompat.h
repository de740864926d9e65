#pragma once
// libc++ 13 still ships coroutines under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Nuvra::Platform::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Nuvra::Platform::Coro
#else
#include <experimental/coroutine>
namespace Nuvra::Platform::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Nuvra::Platform::Coro
#endif
