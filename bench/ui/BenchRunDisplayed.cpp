// A simulated year of a square field of 25 probes (6 m apart, constant load,
// hourly steps, the thermal model's default mesh by our generator) run from
// the main window with the run page, its counter grid and surface and the
// status window shown, beside the same project run headless. Their ratio is
// the cost of the display, meant to stay at most 1.3 (the displays refresh at
// a bounded rate, not per step); BM_RunYear/25 of kp_bench is the model alone.
// On a busy machine compare the pair run back to back several times, or count
// instructions (valgrind --tool=callgrind --toggle-collect=... on
// TRunControl::ModelRunExecute and TProjectControl::Start).

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

#include "model/base/ModelUI.h"
#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/project/StreamClasses.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunDisplay.h"
#include "model/settings/KPSettings.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/ResultWindows.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>

namespace {

constexpr double Spacing = 6;

bool MakeField(TProjectControl& C, int Probes)
{
    C.NewProject();
    TProject& p = *C.Project();
    p.LoadProfile()->SetLoadType(ltConstant);
    p.LoadProfile()->SetConstantLoad(3.0 * Probes);
    const int side = int(std::ceil(std::sqrt(double(Probes))));
    for (int i = 0; i < Probes; ++i) C.AddProbe(nullptr, Spacing * (i % side), Spacing * (i / side));
#ifdef KP_TRIANGLE_EXE
    TriangleLocation = QStringLiteral(KP_TRIANGLE_EXE);
#endif
    return C.GenerateMesh(false);
}

TRunSettings YearSettings()
{
    TRunSettings s;
    s.Duration = QStringLiteral("365");
    s.DeltaTime = QStringLiteral("60");
    s.StartDate = EncodeDate(2026, 1, 1);
    s.Multiplier = 1;
    s.IgnoreNoMonths = true;
    return s;
}

// The main window on its run page with a field of Probes probes, Days of
// hourly solves and the multiplier; false (the benchmark skipped) without
// the mesh generator.
bool ShowRunPage(benchmark::State& State, TFormLoad& W, int Probes, const QString& Days, int Multiplier)
{
    WarnOnEmptyAutosave = false;
    W.resize(1200, 800);
    W.show();
    if (!MakeField(W.Control(), Probes)) {
        State.SkipWithError("no mesh generator");
        return false;
    }
    W.BindProjectToView();
    W.SetActiveCard(mcMonitoring);
    TSimulationCard& card = *W.SimulationCard();
    card.EditDuration->setText(Days);
    card.EdtDeltaTime->setText(QStringLiteral("60"));
    card.SpinEditTimeMulti->setValue(Multiplier);
    return true;
}

void BM_RunYearDisplayed(benchmark::State& State)
{
    QTemporaryDir temp;
    TempDir = temp.path();
    TFormLoad w;
    if (!ShowRunPage(State, w, int(State.range(0)), QStringLiteral("365"), 1)) return;
    w.RunControl()->ResultWindows().FormConceptAndValues()->show();
    QApplication::processEvents();
    std::int64_t steps = 0;
    for (auto _ : State) {
        w.RunControl()->ModelRunExecute();
        steps += w.Control().Model()->MainLoop()->TimeEngine().NumTimeStep();
    }
    State.counters["steps"] = double(steps) / double(State.iterations());
    w.Control().SetIsChanged(false);
    w.RunControl()->ResultWindows().FormConceptAndValues()->hide();
}

void BM_RunYearHeadless(benchmark::State& State)
{
    QTemporaryDir temp;
    TempDir = temp.path();
    TProjectControl c;
    if (!MakeField(c, int(State.range(0)))) {
        State.SkipWithError("no mesh generator");
        return;
    }
    for (auto _ : State) c.Start(YearSettings());
}

// A new project's run start from the run page's Run (60 min, multiplier 3)
// up to its first solved step, for a square field of P probes: s/first_step
// is the wall time until then, max_unanswered_s the longest time the window
// did not handle its events (a Stop or a Pause meanwhile waits that long).
// Goals: 400 probes within a second; the window answers within about a
// second whatever the field.
void BM_RunStartDisplayed(benchmark::State& State)
{
    QTemporaryDir temp;
    TempDir = temp.path();
    TFormLoad w;
    if (!ShowRunPage(State, w, int(State.range(0)), QStringLiteral("1"), 3)) return;
    QApplication::processEvents();
    const TTimeEngine& engine = w.Control().Model()->MainLoop()->TimeEngine();
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, first = -1;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (first < 0 && engine.NumTimeStep() >= 3) {
            first = now;
            w.Control().Stop();
        }
    });
    double toFirst = 0, unanswered = 0;
    for (auto _ : State) {
        w.Control().Model()->FieldModel()->InvalidateFactorization();
        last = longest = 0;
        first = -1;
        tick.start();
        clock.start();
        w.RunControl()->ModelRunExecute();
        tick.stop();
        longest = std::max(longest, clock.elapsed() - last);
        toFirst += double(first >= 0 ? first : clock.elapsed()) / 1000;
        unanswered += double(longest) / 1000;
    }
    State.counters["s/first_step"] = toFirst / double(State.iterations());
    State.counters["max_unanswered_s"] = unanswered / double(State.iterations());
    State.counters["nodes"] = w.Control().Model()->FieldModel()->NodeCount();
    w.Control().SetIsChanged(false);
}

} // namespace

// CPU is the whole process's: helper threads of the solve and of the window
// count as much as the loop's own.
BENCHMARK(BM_RunYearDisplayed)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_RunStartDisplayed)
    ->Arg(400)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RunYearHeadless)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InitProgramSettings();
    RegisterStreamClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
