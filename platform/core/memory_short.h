// Windows calls fail with 0 when memory is short. An entry point that allocates runs its body
// through this, so std::bad_alloc from a container never crosses the API instead.
#pragma once

#include <new>

namespace glim::core {

template <class Result, class Body>
Result failing_when_memory_is_short(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

}  // namespace glim::core
