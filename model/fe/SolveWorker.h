#pragma once

// Helper threads for the parts of a solve that take microseconds.
//
// Between jobs a helper blocks in the kernel (a futex on Linux): it costs no
// CPU while the run does anything else, is paused or has ended, and a
// program that solves small models never runs more than one thread busy.
// Waking it costs some microseconds, which is why only a factor whose solve
// gains from several threads is shared at all (TLdlSolve).

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class TSolveWorker
{
public:
    using TJob = void (*)(void* Context, int Part);

    // The calling thread and Helpers more.
    explicit TSolveWorker(int Helpers = 1);
    ~TSolveWorker();
    TSolveWorker(const TSolveWorker&) = delete;
    TSolveWorker& operator=(const TSolveWorker&) = delete;

    // The threads a job's parts are dealt to, the caller's included.
    int Threads() const { return static_cast<int>(FHelpers.size()) + 1; }
    // Helpers blocked waiting for a job (or just about to block): all of
    // them a moment after a job is done.
    int SleepingHelpers() const;
    // The times the helpers looked for a job and found none, all told: once
    // before each time they block, as they never poll.
    std::uint64_t IdleChecks() const;

    // Runs Job(Context, p) for every part p < Parts (at most MaxParts),
    // part p on thread p mod Threads() (thread 0 being the caller); returns
    // when all are done. A part whose thread has not taken it up by the
    // time the caller has done its own (a helper the system did not let
    // run) the caller runs itself. While another thread uses the workers,
    // the caller runs every part itself. Job must not throw.
    static constexpr int MaxParts = 64;
    void Run(TJob Job, void* Context, int Parts);

    // The program's workers, made at the first call: a helper for each
    // further core, up to three; null on a machine without a second core.
    // While one thread uses them, another thread's parts run on that thread
    // alone.
    static TSolveWorker* Shared();
    // A pause for a thread polling for another's word within a job.
    static void Pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
    // The threads the program's workers share a job among, the caller's
    // included, without making them.
    static int SharedThreads();

    // A piece of work that several threads may take up, numbered by the job
    // it belongs to: the last job that took it and the last that finished
    // it, on a cache line of its own, so that threads taking and finishing
    // pieces side by side do not pass one line between them.
    struct alignas(64) TSlot {
        std::atomic<std::uint64_t> Claimed{0};
        std::atomic<std::uint64_t> Done{0};
    };
    // Runs Fn for job J and marks Slot done unless a thread took Slot for
    // J already; true when this thread ran it. Job numbers only grow: a
    // thread late for an earlier job finds it taken and takes nothing of a
    // later one.
    template <class TFn>
    static bool RunOnce(TSlot& Slot, std::uint64_t J, TFn Fn)
    {
        if (!Claim(Slot, J)) return false;
        Fn();
        Slot.Done.store(J, std::memory_order_release);
        return true;
    }

private:
    // A helper's wake word (the low bits of the last job issued to it, the
    // word the helper blocks on) lies on a cache line of its own, so that
    // waking one helper does not disturb another.
    struct alignas(64) THelper {
        std::atomic<std::uint32_t> Wake{0};
        std::atomic<bool> Sleeping{false};
        std::atomic<std::uint64_t> IdleChecks{0};
        std::thread Thread;
    };
    // The job under way: its number times PartsBase plus its parts.
    static constexpr std::uint64_t PartsBase = 128;
    static bool Claim(TSlot& Slot, std::uint64_t J);
    void Loop(int Index);
    void Issue(THelper& H, std::uint32_t Word);
    // Runs part P of job J unless a thread took it already.
    void TryRun(int P, std::uint64_t J);

    // Taken by the thread whose job the helpers run; a flag rather than a
    // mutex, as it is only ever tried, once a solve.
    std::atomic<bool> FBusy{false};
    TJob FJob = nullptr;
    void* FContext = nullptr;
    std::uint64_t FJobNumber = 0;
    std::atomic<std::uint64_t> FIssued{0};
    std::atomic<bool> FStop{false};
    std::vector<std::unique_ptr<THelper>> FHelpers;
    std::unique_ptr<TSlot[]> FParts;
};
