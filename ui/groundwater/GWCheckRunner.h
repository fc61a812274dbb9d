#pragma once

// The groundwater dialog's mesh check off the window's thread. On a large
// mesh the check measures for seconds; run where the user types, it froze
// the dialog at every pause in the typing. A worker measures instead: a new
// request tells the one before to end and drops its answer, so only the
// answer for the newest values arrives (Checked, on the window's thread).
// The check only reads the mesh, which does not change while the modal
// dialog is open, and the runner ends and waits for its workers before it
// goes.

#include <QObject>

#include "model/groundwater/GWStability.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class TGWCheckRunner : public QObject
{
    Q_OBJECT

public:
    using TCheck = std::function<TGWRefusal(TGWSettings, const TGWProgress&)>;

    explicit TGWCheckRunner(QObject* Parent = nullptr);
    ~TGWCheckRunner() override;

    // Ends every check running; the answers of the old check are dropped.
    void SetCheck(TCheck Check);
    // Checks S in a worker; the check running is told to end and its answer
    // dropped. Nothing when S is being checked already.
    void Start(const TGWSettings& S);
    // Ends every worker and waits for them: once the dialog is closed the
    // mesh may change.
    void Stop();
    // The values whose answer is awaited.
    std::optional<TGWSettings> Pending() const;
    // How far their check has come, from 0 to 1.
    double Progress() const;
    // Workers not yet joined, the ones told to end included.
    int Workers() const { return static_cast<int>(FJobs.size()); }

signals:
    void Checked(const TGWSettings& Settings, const TGWRefusal& Refusal);

private:
    struct TJob {
        std::uint64_t Id = 0;
        TGWSettings Settings;
        std::atomic<bool> Cancel{false};
        std::atomic<double> Fraction{0};
        TGWRefusal Result;
        std::thread Thread;
    };

    void Deliver(std::uint64_t Id);
    void CancelAll();
    std::shared_ptr<TJob> Take(std::uint64_t Id);

    TCheck FCheck;
    std::vector<std::shared_ptr<TJob>> FJobs;
    std::uint64_t FNextId = 1;
    // The job whose answer is awaited; 0 for none.
    std::uint64_t FAwaited = 0;
};
