#pragma once

// Recomputing a contour map off the window's thread.
//
// On a large field a refresh takes far longer than the window may stall. The
// window thread copies everything a refresh reads into a snapshot (node
// coordinates and values, the triangles, the refresh settings, the map's level
// settings and grid, and a conversion that is safe to call from any thread); a
// worker thread makes the lines from the snapshot alone, with the same code as
// the synchronous refresh, on a mesh of its own; the result travels back to the
// window's thread and replaces the map's lines there, and only when it answers
// the newest request. The model may step or be edited meanwhile: the worker never
// touches it, and until the new lines arrive the map keeps the lines it had.

#include <QObject>
#include <QString>

#include "model/contours/ContourRefresh.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Everything a refresh reads, copied on the window's thread.
struct TContourSnapshot {
    TContourRefreshSettings Settings;
    // Per node, in list order.
    std::vector<double> X, Y, FCustom, FatT0;
    // The node positions of every triangle, in element order.
    std::vector<std::array<int, 3>> Triangles;
    // The level settings, the grid and the conversion of the map to refresh.
    std::unique_ptr<TMVContourMap> Map;
    // Which mesh the values belong to (list revisions differ between any two lists).
    std::uint64_t NodeRevision = 0;
    std::uint64_t ElementRevision = 0;
};

// Convert stands in for the map's conversion, which may read state of the window
// (a plan that is zoomed or rebound meanwhile); empty: the map's own.
TContourSnapshot TakeContourSnapshot(const TMVContourMap& Map, const TNumModel& FieldModel,
                                     const TContourRefreshSettings& Settings, TConvertFunction Convert = {});

// Any thread: a map holding the levels, the grid and the lines a refresh of the
// snapshot's map makes; null when Cancel was set before it was done.
std::unique_ptr<TMVContourMap> MakeContourLines(const TContourSnapshot& Snapshot,
                                                const std::atomic<bool>* Cancel = nullptr);

// Window's thread: Map takes over the levels, grid and lines of Lines (its former
// lines are freed), gives the lines its own conversion and settings, and counts a
// refresh, so that the plan draws them again.
void TakeContourLines(TMVContourMap& Map, TMVContourMap& Lines);

// Frees a job where the class is known (its owner's header need not be).
struct TContourJobDeleter {
    void operator()(class TContourJob* Job) const;
};

// What a job hands back to the window's thread.
struct TContourResult {
    std::uint64_t Request = 0;
    std::unique_ptr<TMVContourMap> Lines;
    // Empty when the lines were made; else why not (German).
    QString Error;
    std::uint64_t NodeRevision = 0;
    std::uint64_t ElementRevision = 0;
    // The requester's notice, called after the result was taken over or refused.
    std::function<void(const QString& Error)> Done;
};

// One worker thread making lines from snapshots, one request at a time, the
// newest winning. A newer request (or Supersede) cancels the job at work and
// drops an older result that has not been delivered yet. Results are delivered
// on the thread that created the job, from its event loop (or by Wait).
class TContourJob
{
public:
    // Apply receives every result that answers the newest request.
    explicit TContourJob(std::function<void(TContourResult&)> Apply);
    // Cancels the job at work and waits for the worker (at most one level's work).
    ~TContourJob();
    TContourJob(const TContourJob&) = delete;
    TContourJob& operator=(const TContourJob&) = delete;

    // Starts making lines from Snapshot; returns the request's number.
    std::uint64_t Request(TContourSnapshot Snapshot, std::function<void(const QString&)> Done = {});
    // Drops every request not yet delivered: the map was refreshed otherwise.
    void Supersede();
    // Blocks until the newest request is made, then delivers its result at once.
    void Wait();
    // A request is at work or its result waits for delivery.
    bool Busy() const;
    // Jobs the worker has finished or given up so far (for tests).
    int MadeCount() const { return FMade.load(); }

private:
    struct TPending {
        std::uint64_t Request = 0;
        TContourSnapshot Snapshot;
        std::function<void(const QString&)> Done;
    };
    void Loop();
    void Deliver();

    std::function<void(TContourResult&)> FApply;
    // Lives on the creating thread: the worker's deliveries are queued to it.
    QObject FContext;
    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::optional<TPending> FPending;
    std::optional<TContourResult> FResult;
    std::uint64_t FLatest = 0;
    std::uint64_t FAtWork = 0;
    std::atomic<bool> FCancel{false};
    std::atomic<int> FMade{0};
    bool FStop = false;
    std::thread FThread;
};
