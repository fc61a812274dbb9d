/*
 * Runs the stability check for one set of values per worker thread and keeps every job in FJobs
 * until its thread is joined. Start tells earlier jobs to end, marks the new job's id as the
 * awaited one and starts a thread that reports progress through the job and, when done, queues
 * Deliver on the runner's thread. Deliver takes the job out, joins it, and emits Checked only
 * while that job is still the awaited one and was not told to end. Stop and the destructor end and
 * join every job.
 */
#include "ui/groundwater/GWCheckRunner.h"

#include <QMetaObject>

#include <algorithm>

TGWCheckRunner::TGWCheckRunner(QObject* Parent) : QObject(Parent) {}

TGWCheckRunner::~TGWCheckRunner()
{
    Stop();
}

void TGWCheckRunner::Stop()
{
    CancelAll();
    for (const auto& job : FJobs)
        if (job->Thread.joinable()) job->Thread.join();
    FJobs.clear();
}

void TGWCheckRunner::SetCheck(TCheck Check)
{
    CancelAll();
    FCheck = std::move(Check);
}

void TGWCheckRunner::CancelAll()
{
    for (const auto& job : FJobs) job->Cancel = true;
    // With FAwaited at 0 (ids start at 1), Pending returns nothing and Deliver drops every answer
    // already queued.
    FAwaited = 0;
}

std::optional<TGWSettings> TGWCheckRunner::Pending() const
{
    for (const auto& job : FJobs)
        if (job->Id == FAwaited) return job->Settings;
    return std::nullopt;
}

double TGWCheckRunner::Progress() const
{
    for (const auto& job : FJobs)
        if (job->Id == FAwaited) return job->Fraction;
    return 0;
}

void TGWCheckRunner::Start(const TGWSettings& S)
{
    // A second Start for the values already awaited keeps the running job instead of restarting
    // it.
    if (!FCheck || Pending() == S) return;
    CancelAll();
    auto job = std::make_shared<TJob>();
    job->Id = FNextId++;
    job->Settings = S;
    FAwaited = job->Id;
    FJobs.push_back(job);
    // The worker holds the job and the check by value: neither goes while
    // it runs. The answer reaches this object on its thread, or never once
    // it is gone (it joins its workers first).
    job->Thread = std::thread([this, job, check = FCheck] {
        job->Result = check(job->Settings, [&job](double F) {
            job->Fraction = F;
            // Returning false asks the check to end; Fraction is what Progress reads on the
            // window's thread.
            return !job->Cancel;
        });
        QMetaObject::invokeMethod(this, [this, id = job->Id] { Deliver(id); }, Qt::QueuedConnection);
    });
}

std::shared_ptr<TGWCheckRunner::TJob> TGWCheckRunner::Take(std::uint64_t Id)
{
    const auto it = std::find_if(FJobs.begin(), FJobs.end(), [Id](const auto& J) { return J->Id == Id; });
    if (it == FJobs.end()) return nullptr;
    std::shared_ptr<TJob> job = *it;
    FJobs.erase(it);
    if (job->Thread.joinable()) job->Thread.join();
    return job;
}

void TGWCheckRunner::Deliver(std::uint64_t Id)
{
    const std::shared_ptr<TJob> job = Take(Id);
    // Superseded or ended jobs are still taken and joined above, so FJobs shrinks as their answers
    // arrive; only the awaited one is emitted.
    if (!job || job->Id != FAwaited || job->Cancel || job->Result.Field == TGWRefusal::Cancelled) return;
    FAwaited = 0;
    emit Checked(job->Settings, job->Result);
}
