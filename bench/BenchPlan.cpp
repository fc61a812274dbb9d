// The plan: a full paint of a probe field with its default mesh, isotherms on and the
// mesh pictures warm; paints while the view pans and zooms; a mouse move with its
// hover search and repaint; and binding a freshly meshed project. P probes 6 m apart,
// meshed by our generator, at device-pixel ratio R. Besides the main thread's time
// every plan benchmark reports the whole process's CPU time per iteration
// (process_cpu_ms), which counts worker threads too.

#include "bench/BenchFields.h"
#include "bench/BenchProbeProject.h"

#include "gfx/Direct2DCanvas.h"
#include "model/fe/NumNodes.h"
#include "model/project/ProjectObj.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanView.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <memory>

namespace {

// Counts the process's CPU time from construction to Report.
class TProcessCpu
{
public:
    void Report(benchmark::State& State) const
    {
        const double n = State.iterations() > 0 ? double(State.iterations()) : 1.0;
        State.counters["process_cpu_ms"] = (ProcessCpuSeconds() - FStart) * 1e3 / n;
    }

private:
    double FStart = ProcessCpuSeconds();
};

struct TPlanBench {
    QTemporaryDir Work;
    TProject Project;
    std::unique_ptr<TPlanView> View;
    bool Meshed = false;

    explicit TPlanBench(int P, bool Bind = true)
    {
        PrepareBenchProject(Work.path());
        TThermModel& m = *Project.Model();
        AddSquareProbes(m, P);
        try {
            m.GridGenerate(nullptr, false);
            Meshed = m.FieldModel()->ElementCount() > 0;
        } catch (...) {
            Meshed = false;
        }
        SetProbeTroughs(*m.FieldModel());
        if (Bind) BindView(true);
    }

    void BindView(bool Contours)
    {
        View = std::make_unique<TPlanView>(nullptr);
        View->SetProject(&Project);
        if (Contours) {
            View->ListViewMapItemChecked(plContours, true);
            Project.Model()->WaitForContours();
        }
        // The mesh in the middle of the view at 4 DIPs per metre.
        View->Mapping().SetTransform(QTransform::fromScale(0.4, 0.4) * QTransform::fromTranslate(300, 500));
    }
};

// A control of 1280 × 800 DIPs at the given device-pixel ratio.
QImage ControlImage(int Ratio)
{
    QImage image(1280 * Ratio, 800 * Ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(Ratio);
    return image;
}

void Paint(TPlanView& View, QImage& Image, const QRect& Clip = QRect())
{
    QPainter painter(&Image);
    if (!Clip.isNull()) painter.setClipRect(Clip);
    const float dpi = float(96.0 * Image.devicePixelRatio());
    TDirect2DCanvas canvas(dpi, dpi);
    canvas.BeginDraw(painter);
    View.MVPaintBoxD2Paint(canvas);
    canvas.EndDraw();
}

void SetCommonCounters(benchmark::State& State, const TPlanBench& Bench)
{
    State.counters["elements"] = Bench.Project.Model()->FieldModel()->ElementCount();
    State.counters["generator"] = Bench.Meshed ? 1 : 0;
    if (Bench.View) State.counters["mesh_picture_mb"] = double(Bench.View->MeshPicture().PictureBytes()) / (1 << 20);
}

// A still paint (as on an exposure), everything warm.
void BM_PlanPaint(benchmark::State& State)
{
    TPlanBench bench(static_cast<int>(State.range(0)));
    QImage image = ControlImage(static_cast<int>(State.range(1)));
    Paint(*bench.View, image);  // warm: items, mesh pictures, contours
    const TProcessCpu cpu;
    for (auto _ : State) {
        Paint(*bench.View, image);
        benchmark::ClobberMemory();
    }
    cpu.Report(State);
    SetCommonCounters(State, bench);
}
BENCHMARK(BM_PlanPaint)->Args({25, 1})->Args({400, 1})->Args({400, 2})->Unit(benchmark::kMillisecond);

// A paint after each mouse step of a pan with the left button held, one DIP at a time.
void BM_PlanPanPaint(benchmark::State& State)
{
    TPlanBench bench(static_cast<int>(State.range(0)));
    QImage image = ControlImage(static_cast<int>(State.range(1)));
    Paint(*bench.View, image);
    TPlanView& view = *bench.View;
    // Far from the mesh's items, so that the press starts a pan.
    view.MVPaintBoxD2MouseDown(mbLeft, {}, 10, 10);
    int x = 10, step = 1;
    const TProcessCpu cpu;
    for (auto _ : State) {
        x += step;
        step = -step;
        view.MVPaintBoxD2MouseMove(TShiftState{ssLeft}, x, 10);
        Paint(view, image);
        benchmark::ClobberMemory();
    }
    cpu.Report(State);
    view.MVPaintBoxD2MouseUp(mbLeft, {}, x, 10);
}
BENCHMARK(BM_PlanPanPaint)->Args({25, 1})->Args({400, 1})->Args({400, 2})->Unit(benchmark::kMillisecond);

// A paint after each wheel notch, in and out again about the middle of the mesh.
void BM_PlanZoomPaint(benchmark::State& State)
{
    TPlanBench bench(static_cast<int>(State.range(0)));
    QImage image = ControlImage(static_cast<int>(State.range(1)));
    Paint(*bench.View, image);
    TPlanView& view = *bench.View;
    int delta = 120;
    const TProcessCpu cpu;
    for (auto _ : State) {
        view.MVPaintBoxD2MouseWheel({}, delta, QPoint(640, 400));
        delta = -delta;
        Paint(view, image);
        benchmark::ClobberMemory();
    }
    cpu.Report(State);
}
BENCHMARK(BM_PlanZoomPaint)->Args({400, 1})->Args({400, 2})->Unit(benchmark::kMillisecond);

// A mouse move with its hover search and the repaint it asks for.
void BM_PlanHover(benchmark::State& State)
{
    TPlanBench bench(static_cast<int>(State.range(0)));
    QImage image = ControlImage(static_cast<int>(State.range(1)));
    Paint(*bench.View, image);
    int i = 0;
    const TProcessCpu cpu;
    for (auto _ : State) {
        // Across the mesh and back, so that the hovered item keeps changing.
        const int x = 300 + (i * 37) % 600, y = 500 - (i * 23) % 400;
        bench.View->MVPaintBoxD2MouseMove({}, x, y);
        // What the control would repaint: the part the plan asked for.
        const QRectF dirty = bench.View->PendingRepaint();
        Paint(*bench.View, image, dirty.isNull() ? QRect() : dirty.toAlignedRect());
        ++i;
        benchmark::DoNotOptimize(bench.View->D2HoveredObj());
    }
    cpu.Report(State);
    SetCommonCounters(State, bench);
}
BENCHMARK(BM_PlanHover)->Args({25, 1})->Args({400, 1})->Args({400, 2})->Unit(benchmark::kMillisecond);

// A freshly meshed project bound to a new plan and painted for the first time.
void BM_PlanBind(benchmark::State& State)
{
    TPlanBench bench(static_cast<int>(State.range(0)), false);
    const int ratio = static_cast<int>(State.range(1));
    const TProcessCpu cpu;
    for (auto _ : State) {
        bench.BindView(false);
        QImage image = ControlImage(ratio);
        Paint(*bench.View, image);
        benchmark::ClobberMemory();
    }
    cpu.Report(State);
    SetCommonCounters(State, bench);
}
BENCHMARK(BM_PlanBind)->Args({400, 1})->Args({400, 2})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
