#pragma once
// The coroutine types under one name: older standard libraries keep them in
// <experimental/coroutine>, where the compiler also looks for them.
#if __has_include(<coroutine>)
#include <coroutine>
namespace ld::co {
/// The handle type of a coroutine.
using std::coroutine_handle;
/// The awaitable that always suspends.
using std::suspend_always;
}  // namespace ld::co
#else
#include <experimental/coroutine>
namespace ld::co {
/// The handle type of a coroutine.
using std::experimental::coroutine_handle;
/// The awaitable that always suspends.
using std::experimental::suspend_always;
}  // namespace ld::co
#endif
