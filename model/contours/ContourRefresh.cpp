/*
 * Recomputes a contour map's levels and lines from a finite-element model. It either traces each
 * level through the model's triangles, or samples the model onto the map's own grid and contours
 * that grid. ComputeContourLines picks the method. RefreshContourLines first advances a shared
 * atomic generation counter, which readers compare to notice that the lines may have changed. An
 * optional cancel flag is polled between levels, or before the lines are built.
 */
#include "model/contours/ContourRefresh.h"

namespace {

std::atomic<std::uint64_t> RefreshGeneration{0};

double SkipValueOf(const TContourRefreshSettings& Settings)
{
    // In delta mode the unchanged level is 0; otherwise it is the initial temperature. SetLevels
    // drops that level when the map's FSkipZeroLine is set.
    return Settings.ShowDelta ? 0.0 : Settings.InitialTemperature;
}

bool Cancelled(const std::atomic<bool>* Cancel)
{
    return Cancel && Cancel->load(std::memory_order_relaxed);
}

void RefreshFromTriangles(TMVContourMap& Map, T2DTriangleModel& FieldModel,
                          const TContourRefreshSettings& Settings, const std::atomic<bool>* Cancel)
{
    // Old lines are removed first. If the model gives no value range or extent, the map stays
    // without lines, but its settings are still transferred.
    Map.TheLines.Clear();
    double lowest = 0, highest = 0, minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (FieldModel.GetFMinMax(lowest, highest, Settings.ShowDelta, true) &&
        FieldModel.GetModelExtend(minx, maxx, miny, maxy)) {
        Map.SetLevels(lowest, highest, FeAutoLevelDist, SkipValueOf(Settings));
        std::vector<TFEContourLine> lines;
        // Cancel is checked before each level, so a cancelled run keeps the lines of the levels
        // already traced.
        for (Eigen::Index k = 0; k < Map.Z().size() && !Cancelled(Cancel); ++k)
            FieldModel.GenerateContourDataTriangle(Map.Z()[k], &lines, Map.ConvertFunction(), true, Settings.ShowDelta,
                                                   minx, maxx, miny, maxy);
        AddFELines(Map, lines);
    }
    Map.TransferSettingsToLines();
}

void RefreshFromGrid(TMVContourMap& Map, T2DTriangleModel& FieldModel,
                     const TContourRefreshSettings& Settings, const std::atomic<bool>* Cancel)
{
    if (Settings.Cols < 1 || Settings.Rows < 1) {
        // No grid to sample: no values, so no lines, instead of a stale grid.
        Map.Data().resize(0, 0);
    } else {
        FieldModel.GenerateContourGrid(&Map.X(), &Map.Y(), &Map.Data(), Settings.Cols, Settings.Rows);
        if (Settings.ShowDelta) {
            TVec x, y;
            TMtx initial;
            FieldModel.GenerateContourGridatT0(&x, &y, &initial, Settings.Cols, Settings.Rows);
            // The initial grid is subtracted only when its shape equals that of the sampled grid.
            if (initial.rows() == Map.Data().rows() && initial.cols() == Map.Data().cols()) Map.Data() -= initial;
        }
    }
    if (Map.Data().size() > 0)
        Map.SetLevels(Map.Data().minCoeff(), Map.Data().maxCoeff(), GridAutoLevelDist, SkipValueOf(Settings));
    else
        Map.Z().resize(0);
    // A cancelled run returns after the levels are set, before the lines are rebuilt from them.
    if (Cancelled(Cancel)) return;
    TRect dest;
    Map.PrepareMap(nullptr, dest);
}

}  // namespace

void AddFELines(TMVContourMap& Map, std::vector<TFEContourLine>& Lines)
{
    for (TFEContourLine& fe : Lines) {
        auto line = std::make_unique<TContourLine>(Map.ConvertFunction());
        line->SetZLevel(fe.ZLevel);
        line->SetPlanPoints(std::move(fe.DPIPoints), fe.IsOpenLine);
        Map.TheLines.Add(std::move(line));
    }
    // The points of each entry were moved out, so the vector is emptied rather than left holding
    // hollow entries.
    Lines.clear();
}

std::uint64_t ContourRefreshGeneration()
{
    return RefreshGeneration.load();
}

void AdvanceContourRefreshGeneration()
{
    ++RefreshGeneration;
}

void ComputeContourLines(TMVContourMap& Map, T2DTriangleModel& FieldModel,
                         const TContourRefreshSettings& Settings, const std::atomic<bool>* Cancel)
{
    // ShowContours is set before the method runs, even when Method matches neither case.
    Map.SetShowContours(true);
    switch (Settings.Method) {
    case lcFe:
        RefreshFromTriangles(Map, FieldModel, Settings, Cancel);
        break;
    case lcGrid:
        RefreshFromGrid(Map, FieldModel, Settings, Cancel);
        break;
    }
}

void RefreshContourLines(TMVContourMap& Map, T2DTriangleModel& FieldModel,
                         const TContourRefreshSettings& Settings)
{
    AdvanceContourRefreshGeneration();
    ComputeContourLines(Map, FieldModel, Settings);
}
