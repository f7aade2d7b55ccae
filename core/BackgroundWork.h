// BackgroundWork: work done on a worker thread that yields the CPU to the window's threads.
#pragma once

#include <future>
#include <utility>

namespace BackgroundWork {

// Lowers the calling thread's priority (nice 10): it runs on cores the window does not need, and
// still gets on when the window waits for it.
void yieldToOthers();

// fn() on a thread of its own at that priority; its result comes through the future (whose
// destructor waits for the work to end).
template<typename Fn>
auto run(Fn fn) -> std::future<decltype(fn())>
{
    return std::async(std::launch::async, [fn = std::move(fn)]() mutable {
        yieldToOthers();
        return fn();
    });
}

} // namespace BackgroundWork
