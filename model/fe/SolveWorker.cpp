#include "model/fe/SolveWorker.h"

#include <algorithm>

#if defined(__linux__)
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// More helpers than this only lengthen the top of a split factor, which
// one thread solves.
constexpr int MaxSharedHelpers = 3;

// Blocks while Word holds Old; the kernel compares and sleeps in one, so a
// wake between the caller's check and the sleep is not lost.
void WaitWhile(std::atomic<std::uint32_t>& Word, std::uint32_t Old)
{
#if defined(__linux__)
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAIT_PRIVATE, Old, nullptr, nullptr, 0);
#else
    Word.wait(Old, std::memory_order_seq_cst);
#endif
}

void WakeOne(std::atomic<std::uint32_t>& Word)
{
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    Word.notify_one();
#endif
}

} // namespace

TSolveWorker::TSolveWorker(int Helpers) : FParts(std::make_unique<TSlot[]>(MaxParts))
{
    for (int k = 0; k < std::max(Helpers, 0); ++k) FHelpers.push_back(std::make_unique<THelper>());
    for (size_t k = 0; k < FHelpers.size(); ++k)
        FHelpers[k]->Thread = std::thread([this, k] { Loop(static_cast<int>(k)); });
}

TSolveWorker::~TSolveWorker()
{
    FStop.store(true, std::memory_order_seq_cst);
    ++FJobNumber;
    for (const auto& h : FHelpers) Issue(*h, static_cast<std::uint32_t>(FJobNumber));
    for (const auto& h : FHelpers) h->Thread.join();
}

int TSolveWorker::SharedThreads()
{
    // The cores this process may run on, which a container or a CPU set
    // may limit to fewer than the machine has.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    return std::clamp(cores, 1, MaxSharedHelpers + 1);
}

TSolveWorker* TSolveWorker::Shared()
{
    static const std::unique_ptr<TSolveWorker> shared =
        SharedThreads() > 1 ? std::make_unique<TSolveWorker>(SharedThreads() - 1) : nullptr;
    return shared.get();
}

int TSolveWorker::SleepingHelpers() const
{
    return static_cast<int>(std::count_if(FHelpers.begin(), FHelpers.end(), [](const auto& h) {
        return h->Sleeping.load(std::memory_order_seq_cst);
    }));
}

std::uint64_t TSolveWorker::IdleChecks() const
{
    std::uint64_t checks = 0;
    for (const auto& h : FHelpers) checks += h->IdleChecks.load(std::memory_order_relaxed);
    return checks;
}

bool TSolveWorker::Claim(TSlot& Slot, std::uint64_t J)
{
    std::uint64_t old = Slot.Claimed.load(std::memory_order_relaxed);
    while (old < J)
        if (Slot.Claimed.compare_exchange_weak(old, J, std::memory_order_acq_rel, std::memory_order_relaxed))
            return true;
    return false;
}

void TSolveWorker::TryRun(int P, std::uint64_t J)
{
    RunOnce(FParts[static_cast<size_t>(P)], J, [this, P] { FJob(FContext, P); });
}

void TSolveWorker::Issue(THelper& H, std::uint32_t Word)
{
    // Waking costs a system call: only a helper that said it sleeps is
    // woken. Both sides store and then load with sequential consistency, so
    // one of them sees the other: the helper sees the new word before it
    // blocks, or this thread sees that it sleeps.
    H.Wake.store(Word, std::memory_order_seq_cst);
    if (H.Sleeping.load(std::memory_order_seq_cst)) WakeOne(H.Wake);
}

void TSolveWorker::Run(TJob Job, void* Context, int Parts)
{
    if (Parts > MaxParts || FBusy.exchange(true, std::memory_order_acquire)) {
        for (int p = 0; p < Parts; ++p) Job(Context, p);
        return;
    }
    FJob = Job;
    FContext = Context;
    const std::uint64_t job = ++FJobNumber;
    FIssued.store(job * PartsBase + static_cast<std::uint64_t>(Parts), std::memory_order_release);
    const int threads = Threads();
    const size_t busy = static_cast<size_t>(std::clamp(Parts - 1, 0, threads - 1));
    for (size_t k = 0; k < busy; ++k) Issue(*FHelpers[k], static_cast<std::uint32_t>(job));
    for (int p = 0; p < Parts; p += threads)
        TryRun(p, job);
    for (int p = 0; p < Parts; ++p)
        TryRun(p, job);
    for (int p = 0; p < Parts; ++p)
        while (FParts[static_cast<size_t>(p)].Done.load(std::memory_order_acquire) != job) Pause();
    FBusy.store(false, std::memory_order_release);
}

void TSolveWorker::Loop(int Index)
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "kp-solve");
#endif
    THelper& h = *FHelpers[static_cast<size_t>(Index)];
    std::uint32_t seen = 0;
    for (;;) {
        // No polling: the helper blocks until a job (or the end) is issued.
        h.Sleeping.store(true, std::memory_order_seq_cst);
        while (h.Wake.load(std::memory_order_seq_cst) == seen) {
            h.IdleChecks.fetch_add(1, std::memory_order_relaxed);
            WaitWhile(h.Wake, seen);
        }
        h.Sleeping.store(false, std::memory_order_relaxed);
        seen = h.Wake.load(std::memory_order_acquire);
        if (FStop.load(std::memory_order_acquire)) return;
        // A helper late for its job may find a later one here; its parts of
        // the earlier one are all taken, and it takes up the later one's.
        const std::uint64_t issued = FIssued.load(std::memory_order_acquire);
        const std::uint64_t job = issued / PartsBase;
        const int parts = static_cast<int>(issued % PartsBase);
        for (int p = Index + 1; p < parts; p += Threads())
            TryRun(p, job);
    }
}
