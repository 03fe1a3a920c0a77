/*
 * Turns a wait into an absolute deadline in the routine's promise: the current scaled or unscaled
 * time plus the delay.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitUntil = Time::time() + seconds;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitUntilReal = Time::unscaledTime() + seconds;
}

} // namespace engine
