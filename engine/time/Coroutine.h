// The coroutine library under one name, `engine::coro`: the standard <coroutine> where the C++
// library has it, else the <experimental/coroutine> of an older libc++ (the browser build's),
// which holds the same types.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}  // namespace engine
#endif
