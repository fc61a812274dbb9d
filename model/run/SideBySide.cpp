#include "model/run/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

int SideBySideThreads()
{
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    return std::max(cores, 1);
}

bool RunSideBySide(int Count, int Threads, const std::function<void(int)>& Task,
                   const std::function<bool(int)>& Wait, int WaitMs)
{
    if (!Wait(0)) return false;
    if (Count <= 0) return true;
    std::atomic<int> next{0};
    std::atomic<bool> halt{false};
    std::mutex m;
    std::condition_variable changed;
    // Changed under the lock; atomic as well, because the waits' clock-based
    // form is not seen holding the lock by every thread checker.
    std::atomic<int> done{0};
    std::exception_ptr error;
    auto work = [&] {
        for (;;) {
            if (halt.load()) return;
            const int i = next.fetch_add(1);
            if (i >= Count) return;
            try {
                Task(i);
            } catch (...) {
                const std::lock_guard lock(m);
                if (!error) error = std::current_exception();
                halt.store(true);
                changed.notify_all();
                return;
            }
            const std::lock_guard lock(m);
            if (++done == Count) changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    const int helpers = std::clamp(Threads, 1, Count);
    try {
        for (int k = 0; k < helpers; ++k) threads.emplace_back(work);
    } catch (...) {
        // Fewer threads than asked for still do the work; none at all: here.
        if (threads.empty()) work();
    }
    bool stopped = false;
    // The caller's Wait runs without the lock: it may take its time (the
    // window paints) while the threads go on.
    for (;;) {
        int now = 0;
        {
            std::unique_lock lock(m);
            changed.wait_for(lock, std::chrono::milliseconds(WaitMs),
                             [&] { return done == Count || error != nullptr; });
            now = done;
            if (now == Count || error) break;
        }
        if (!Wait(now)) {
            halt.store(true);
            stopped = true;
            break;
        }
    }
    for (std::thread& t : threads) t.join();
    if (error) std::rethrow_exception(error);
    if (stopped) return false;
    return Wait(Count);
}
