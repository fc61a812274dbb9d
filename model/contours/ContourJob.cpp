/*
 * Runs contour refreshes on a worker thread from copies of the model. TakeContourSnapshot copies
 * node values and triangle indices on the window's thread, MakeContourLines rebuilds a private
 * mesh from that copy and traces lines into a fresh map, and TakeContourLines moves the result
 * into the displayed map. TContourJob keeps at most one pending request and one undelivered result
 * under FLock, with FLatest numbering requests so that only the newest reaches Apply. The worker
 * starts on the first Request and hands results back through a queued call on FContext.
 */
#include "model/contours/ContourJob.h"

#include <QMetaObject>

#include "model/base/KPError.h"

#include <unordered_map>

namespace {

// The position of an element's node: the element's own record when it still
// points at that node, else a search.
class TNodePositions
{
public:
    explicit TNodePositions(const TNumModel& Model) : FModel(Model) {}

    // Returns -1 for a null corner or a node not in the model. The node-to-index map is built on
    // the first lookup the element's recorded index cannot answer and reused for every later
    // element, so it reflects the node list as it was when built.
    int Of(const TElement& Element, int Corner)
    {
        const TNode* node = Element.GetNodes(Corner);
        if (!node) return -1;
        const int known = Element.NodeIndices(Corner);
        if (known >= 0 && known < FModel.NodeCount() && FModel.GetNodes(known) == node) return known;
        if (FIndex.empty())
            for (int k = 0; k < FModel.NodeCount(); ++k) FIndex.emplace(FModel.GetNodes(k), k);
        const auto it = FIndex.find(node);
        return it == FIndex.end() ? -1 : it->second;
    }

private:
    const TNumModel& FModel;
    std::unordered_map<const TNode*, int> FIndex;
};

// Copies the automatic and manual level bounds, the zero-line flag and the grid arrays. Lines and
// conversion are not copied, so each caller sets the conversion itself.
void CopyLevelSettings(const TMVContourMap& From, TMVContourMap& To)
{
    To.SetZAutoMin(From.ZAutoMin());
    To.SetZAutoMax(From.ZAutoMax());
    To.SetZAutoDist(From.ZAutoDist());
    To.SetZMin(From.ZMin());
    To.SetZMax(From.ZMax());
    To.SetZDist(From.ZDist());
    To.SetSkipZeroLine(From.SkipZeroLine());
    To.X() = From.X();
    To.Y() = From.Y();
    To.Data() = From.Data();
    To.Z() = From.Z();
}

// The snapshot's mesh as a model of its own: the refresh marks crossing points
// in the elements, so it cannot run on shared ones.
void BuildMesh(const TContourSnapshot& Snapshot, T2DTriangleModel& Mesh)
{
    // Mesh node k is snapshot index k, which lets the triangle indices from TakeContourSnapshot
    // address Mesh.GetNodes directly.
    for (size_t k = 0; k < Snapshot.X.size(); ++k) {
        auto node = std::make_unique<TNode>(Blank);
        node->SetX(Snapshot.X[k]);
        node->SetY(Snapshot.Y[k]);
        node->SetFCustom(Snapshot.FCustom[k]);
        node->SetFatT0(Snapshot.FatT0[k]);
        Mesh.NodesList().Add(std::move(node));
    }
    for (const std::array<int, 3>& t : Snapshot.Triangles)
        Mesh.ElementsList().Add(std::make_unique<TTriangleElement>(Mesh.GetNodes(t[0]), Mesh.GetNodes(t[1]),
                                                                   Mesh.GetNodes(t[2])));
}

} // namespace

TContourSnapshot TakeContourSnapshot(const TMVContourMap& Map, const TNumModel& FieldModel,
                                     const TContourRefreshSettings& Settings, TConvertFunction Convert)
{
    TContourSnapshot s;
    s.Settings = Settings;
    const int n = FieldModel.NodeCount();
    s.X.reserve(static_cast<size_t>(n));
    s.Y.reserve(static_cast<size_t>(n));
    s.FCustom.reserve(static_cast<size_t>(n));
    s.FatT0.reserve(static_cast<size_t>(n));
    // Every node is copied in list order, so a snapshot index equals the model's node index.
    for (int k = 0; k < n; ++k) {
        const TNode* node = FieldModel.GetNodes(k);
        s.X.push_back(node->X());
        s.Y.push_back(node->Y());
        s.FCustom.push_back(node->FCustom());
        s.FatT0.push_back(node->FatT0());
    }
    // Elements that are no triangle, or whose nodes are not the model's, take no
    // part in a refresh either.
    TNodePositions positions(FieldModel);
    s.Triangles.reserve(static_cast<size_t>(FieldModel.ElementCount()));
    for (int e = 0; e < FieldModel.ElementCount(); ++e) {
        const TElement* element = FieldModel.GetElement(e);
        if (!element || !element->AsTriangle()) continue;
        std::array<int, 3> t{};
        bool resolved = true;
        // The loop stops at the first unresolved corner, and such a triangle is dropped whole.
        for (int i = 0; i < 3 && resolved; ++i) {
            t[static_cast<size_t>(i)] = positions.Of(*element, i);
            resolved = t[static_cast<size_t>(i)] >= 0;
        }
        if (resolved) s.Triangles.push_back(t);
    }
    s.Map = std::make_unique<TMVContourMap>();
    CopyLevelSettings(Map, *s.Map);
    // An empty Convert falls back to the map's own conversion.
    s.Map->SetConvertFunction(Convert ? std::move(Convert) : Map.ConvertFunction());
    // The revisions are carried into the result so that it can be matched to the mesh it was made
    // from.
    s.NodeRevision = FieldModel.NodesList().Revision();
    s.ElementRevision = FieldModel.ElementsList().Revision();
    return s;
}

std::unique_ptr<TMVContourMap> MakeContourLines(const TContourSnapshot& Snapshot,
                                                const std::atomic<bool>* Cancel)
{
    auto lines = std::make_unique<TMVContourMap>();
    CopyLevelSettings(*Snapshot.Map, *lines);
    lines->SetConvertFunction(Snapshot.Map->ConvertFunction());
    // The copy is traced, never solved: a run going on keeps its system.
    const TUnsolvedMeshScope unsolved;
    T2DTriangleModel mesh;
    BuildMesh(Snapshot, mesh);
    ComputeContourLines(*lines, mesh, Snapshot.Settings, Cancel);
    // Elements go before the nodes they point at.
    mesh.ElementsList().Clear();
    // A cancel seen at any point up to here discards the lines, even when tracing ran to its end.
    if (Cancel && Cancel->load()) return nullptr;
    return lines;
}

void TakeContourLines(TMVContourMap& Map, TMVContourMap& Lines)
{
    // The swaps leave Map's former grid in Lines.
    Map.X().swap(Lines.X());
    Map.Y().swap(Lines.Y());
    Map.Data().swap(Lines.Data());
    Map.Z().swap(Lines.Z());
    // The lines change hands; Lines lets go of them without freeing them.
    Map.TheLines.Clear();
    for (int i = 0; i < Lines.TheLines.Count(); ++i) {
        Lines.Lines(i)->SetConvertFunction(Map.ConvertFunction());
        Map.TheLines.Add(Lines.TheLines.Items(i));
    }
    // Ownership is switched off only for this Clear and restored at once, so the pointers Map now
    // holds are not deleted and Lines remains an owning list.
    Lines.TheLines.SetOwnsObjects(false);
    Lines.TheLines.Clear();
    Lines.TheLines.SetOwnsObjects(true);
    Map.SetShowContours(true);
    Map.TransferSettingsToLines();
    AdvanceContourRefreshGeneration();
}

// ---- TContourJob

void TContourJobDeleter::operator()(TContourJob* Job) const
{
    // Defined where TContourJob is complete, so delete runs its destructor.
    delete Job;
}

TContourJob::TContourJob(std::function<void(TContourResult&)> Apply) : FApply(std::move(Apply))
{
}

// Stop and cancel are set under the lock before notifying, so the worker either sees FStop at its
// wait or sees FCancel inside MakeContourLines. It is then joined.
TContourJob::~TContourJob()
{
    {
        std::lock_guard lock(FLock);
        FStop = true;
        FCancel = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
    // Deliveries still queued go with FContext.
}

// Replaces any pending request rather than queuing it, cancels a run at work and drops an
// undelivered result. Example: if request 2 arrives while request 1 runs, FLatest becomes 2,
// request 1 is cancelled, and its result fails the FLatest check in Loop.
std::uint64_t TContourJob::Request(TContourSnapshot Snapshot, std::function<void(const QString&)> Done)
{
    std::uint64_t request = 0;
    {
        std::lock_guard lock(FLock);
        request = ++FLatest;
        FPending = TPending{request, std::move(Snapshot), std::move(Done)};
        if (FAtWork) FCancel = true;
        FResult.reset();
        if (!FThread.joinable()) FThread = std::thread([this] { Loop(); });
    }
    FWake.notify_all();
    return request;
}

// Raising FLatest with no pending request makes any result of the current run stale, and nothing
// new starts.
void TContourJob::Supersede()
{
    std::lock_guard lock(FLock);
    ++FLatest;
    FPending.reset();
    if (FAtWork) FCancel = true;
    FResult.reset();
}

void TContourJob::Wait()
{
    {
        std::unique_lock lock(FLock);
        // Waits until there is no pending request and no run at work.
        FIdle.wait(lock, [this] { return !FPending && !FAtWork; });
    }
    // Applies the result at once. The queued Deliver that runs later finds FResult empty and does
    // nothing.
    Deliver();
}

bool TContourJob::Busy() const
{
    std::lock_guard lock(FLock);
    return FPending || FAtWork || FResult;
}

void TContourJob::Loop()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FStop || FPending; });
        // FStop is checked before FPending, so a request still pending at shutdown is never run.
        if (FStop) return;
        TPending job = std::move(*FPending);
        FPending.reset();
        FAtWork = job.Request;
        // FCancel is cleared under the lock so that a cancel aimed at the previous run does not
        // abort this one. A Request arriving later sets it again.
        FCancel = false;
        // The lock stays released for the whole computation, so Request, Supersede and Busy do not
        // block on it.
        lock.unlock();

        TContourResult result;
        result.Request = job.Request;
        result.NodeRevision = job.Snapshot.NodeRevision;
        result.ElementRevision = job.Snapshot.ElementRevision;
        result.Done = std::move(job.Done);
        try {
            result.Lines = MakeContourLines(job.Snapshot, &FCancel);
        } catch (const EKPError& e) {
            result.Error = e.Message();
        } catch (const std::exception& e) {
            result.Error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            result.Error = QStringLiteral("Die Isothermen konnten nicht berechnet werden.");
        }
        // Counted for cancelled and failed runs too.
        ++FMade;
        // The snapshot's mesh is freed here, not on the window's thread.
        job.Snapshot = TContourSnapshot{};

        lock.lock();
        FAtWork = 0;
        // A cancelled run yields neither lines nor an error and is dropped, as is a result for an
        // older request.
        const bool current = job.Request == FLatest && (result.Lines || !result.Error.isEmpty());
        if (current) FResult = std::move(result);
        // Wait is woken even when the result was dropped.
        FIdle.notify_all();
        // Deliver then runs on FContext's thread from its event loop.
        if (current)
            QMetaObject::invokeMethod(
                &FContext, [this] { Deliver(); }, Qt::QueuedConnection);
    }
}

void TContourJob::Deliver()
{
    std::optional<TContourResult> result;
    {
        std::lock_guard lock(FLock);
        // Checked again because Request or Supersede may have raised FLatest after the worker
        // stored the result.
        if (FResult && FResult->Request == FLatest) result = std::move(FResult);
        FResult.reset();
    }
    // FApply runs outside the lock, so it may call Request or Supersede.
    if (result) FApply(*result);
}
