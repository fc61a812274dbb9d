// Pictures of the status window, the dashboard, a time graph, the surface and
// the monitoring list with realistic content, written into KP_SCREENSHOT_DIR
// (scripts/screenshots.sh); skipped without it.
#include <gtest/gtest.h>

#include "RunTestSupport.h"
#include "Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/base/ModelUI.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumNodes.h"
#include "model/monitoring/MonitoringList.h"
#include "model/probes/BHEObj.h"
#include "model/run/RunDisplay.h"
#include "model/settings/KPSettings.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ResultCommands.h"
#include "plan/PlanView.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashScaling.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/SurfaceForm.h"
#include "ui/results/SurfaceView.h"

#include <algorithm>
#include <cmath>

namespace {

// Ground temperature around four probes after a heating season: 10 °C far
// away, cooled towards each probe (a logarithmic line-source shape).
double FieldTemperature(double X, double Y)
{
    // Starts from the far-field 10 °C. Each of the four probes then subtracts 1.1·ln(15/r),
    // clamped at zero, so it cools only points within 15 m of it. At (20,20), the probe there
    // gives r = 0.2 and takes about 4.75 °C. The probes 8 m away take about 0.69 °C each, and the
    // diagonal one about 11.3 m away takes 0.31 °C. That leaves about 3.56 °C.
    double t = 10;
    for (const auto& [px, py] : {std::pair{20.0, 20.0}, {28.0, 20.0}, {20.0, 28.0}, {28.0, 28.0}}) {
        // The 0.2 m floor keeps the logarithm finite when a sampled point lies exactly on a probe.
        const double r = std::max(0.2, std::hypot(X - px, Y - py));
        t -= 1.1 * std::max(0.0, std::log(15 / r));
    }
    return t;
}

} // namespace

TEST(Screenshots, StatusWindowWithGauges)
{
    SkipWithoutScreenshotDir();
    // Settings are reset first, so the gauge scales in the picture are the built-in ones and not a
    // scale an earlier case in this process stored.
    ResetProgramSettings();
    TFormConceptAndValues w;
    // Before any run: every gauge empty, no needle.
    SaveScreenshot(w, QStringLiteral("result_status_window_empty.png"));
    // The figures agree with each other: 11.8 kW of heat from 2.7 kW of electricity gives the COP
    // of 4.37.
    TGaugeValues v;
    v.LblDateTime = QStringLiteral("14:00:00 15.01.2025");
    v.LblDuration = QStringLiteral("Dauer: 45 Tage");
    v.GaugeHeatpumpPower = 11.8;
    v.GaugeElectricity = 2.7;
    v.GaugeCOP = 4.37;
    v.GaugeHeatpumpIn = 3.4;
    v.GaugeHeatpumpOut = 0.6;
    v.GaugeBHEBestT = 4.1;
    v.GaugeBHEWorstT = 2.6;
    v.GaugeBHEAverageP = 2.3;
    v.GaugeBHEBestP = 2.6;
    v.GaugeBHEWorstP = 2.0;
    v.StatusHeatpump = QStringLiteral("Heating");
    v.StatusHeatpumpColor = 0x0000FF;
    v.LblHeatpumpSpecs = QStringLiteral("Sole/Wasser 12 kW, B0/W35");
    v.LblFluidFlux = QStringLiteral("Durchfluss 2,9 m³/h");
    v.LblBest = QStringLiteral("Beste: EWS 1");
    v.LblWorst = QStringLiteral("Schlechteste: EWS 4");
    v.LEDDisplayElectricity = QStringLiteral("41,2 kWh");
    v.LEDDisplayEnergyYear = QStringLiteral("1873 kWh");
    v.LEDDisplayEnergy = QStringLiteral("180,4 kWh");
    v.LEDDisplayDuration = QStringLiteral("15,3 h");
    // Annual heating equals the geothermal 6321 kWh plus the 1873 kWh of electricity, the same
    // balance the dashboard picture below uses.
    v.LEDDisplayAnnualEnergy = QStringLiteral("8194 kWh");
    v.LEDDisplayAnnualHeating = QStringLiteral("8194 kWh");
    v.LEDDisplayAnnualCooling = QStringLiteral("0 kWh");
    v.LEDDisplayAnnualOpTime = QStringLiteral("702 h");
    v.LEDDisplayGeothermalAnnualHeating = QStringLiteral("6321 kWh");
    v.LEDDisplayGeothermalAnnualCooling = QStringLiteral("0 kWh");
    w.ShowValues(v);
    SaveScreenshot(w, QStringLiteral("result_status_window.png"));
}

// A gauge maximum beyond any heat pump, refused at OK.
TEST(Screenshots, GaugeScalingRefused)
{
    SkipWithoutScreenshotDir();
    TFormDashScaling dlg;
    // The dialog starts from default-constructed values, so only the heat pump maximum differs
    // from the built-in scale.
    dlg.SetValues(TDashScalingValues());
    dlg.MaxHP->setText(QStringLiteral("1E6"));
    dlg.FrameOKCancel1->BtnOK->click();
    // The picture is taken after the OK click, so it shows the dialog in its refused state.
    SaveScreenshot(dlg, QStringLiteral("dash_scaling_refused.png"));
}

TEST(Screenshots, DashboardAndTimeGraph)
{
    SkipWithoutScreenshotDir();
    TFormDashboard d;
    TDashboardValues v;
    v.LblElapsedTime = QStringLiteral("Zeit seit Simulationsbeginn: 45 Tage 14:00");
    // The ground row carries its figure negated in the third column, as a run writes it. The other
    // two rows add up: 6321.5 + 1872.7 = 8194.2.
    const double cells[3][4] = {{8194.2, 0, 8194.2, 8194.2}, {6321.5, 0, -6321.5, 6321.5}, {1872.7, 0, 1872.7, 1872.7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) v.Counters[r][c] = QString::number(cells[r][c], 'f', 2).replace(u'.', u',');
    v.InitialQuantity = QStringLiteral("1523487,12");
    v.CurrentQuantity = QStringLiteral("1517165,62");
    // This equals current minus initial: 1517165.62 − 1523487.12 = −6321.50, which is the energy
    // taken from the ground.
    v.DeltaQuantity = QStringLiteral("-6321,50");
    d.ShowValues(v);
    SaveScreenshot(d, QStringLiteral("result_dashboard.png"));

    TFormGraph g;
    std::vector<TFormGraph::TPoint> a, b;
    const TDateTime start = EncodeDate(2024, 10, 1);
    for (int day = 0; day < 180; ++day) {
        // The sine runs over half a period across the 180 days and peaks near day 90. Series a
        // then bottoms out around 4 °C with a ±0.4 °C ripple, and series b around 6.5 °C.
        const double season = std::sin(day / 180.0 * 3.14159);
        a.push_back({start + day, 10 - 6 * season + 0.4 * std::sin(day * 0.7)});
        b.push_back({start + day, 10 - 3.5 * season});
    }
    g.AddSeries(QStringLiteral("ϑ [°C] Node (x=24,00; y=24,00)"), a);
    g.AddSeries(QStringLiteral("ϑ [°C] Node (x=40,00; y=24,00)"), b);
    SaveScreenshot(g, QStringLiteral("result_time_graph.png"));
    // Narrow: fewer date labels, none cut.
    g.resize(420, 360);
    SaveScreenshot(g, QStringLiteral("result_time_graph_narrow.png"));

    // A monitored node that hardly changes: the value axis tells its ticks apart.
    TFormGraph flat;
    std::vector<TFormGraph::TPoint> c;
    // The values climb only from 10 to 10.001 over the 40 days (day 39 gives exactly 10.001).
    for (int day = 0; day < 40; ++day) c.push_back({start + day, 10 + 0.001 * day / 39.0});
    flat.AddSeries(QStringLiteral("ϑ [°C] Node (x=-15,25; y=4,50)"), c);
    SaveScreenshot(flat, QStringLiteral("result_time_graph_narrow_range.png"));
}

TEST(Screenshots, TemperatureSurface)
{
    SkipWithoutScreenshotDir();
    TSurfaceForm f;
    std::vector<TSurfacePoint> pts;
    // A 25 × 25 grid with 2 m spacing covers 0 to 48 m on both axes, with the four probes at 20
    // and 28 m in its middle.
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) {
            const double x = i * 2, y = j * 2;
            // The temperature goes in the middle member, between the two coordinates.
            pts.push_back({x, FieldTemperature(x, y), y});
        }
    f.ChartSurface->SetPoints(pts);
    // A run's saved fields as the main loop names them.
    QTemporaryDir dir;
    for (const char* name : {"feld_2027_01_01_00_00.txt", "feld_2027_07_01_00_00.txt", "feld_2028_07_01_00_00.txt"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    f.PopulateFilelist(dir.path(), QStringLiteral("feld"));
    SaveScreenshot(f, QStringLiteral("result_surface.png"));
}

TEST(Screenshots, MonitoringList)
{
    SkipWithoutScreenshotDir();
    TFormMonitoring form;
    TModelUIScope<TMonitoringWindow> scope(&form);
    // The nodes are declared before the list, so the list, which holds only raw pointers to them,
    // is destroyed first.
    std::vector<std::unique_ptr<TNode>> nodes;
    TMonitoringList list;
    // The negative and fractional coordinates show how the list formats them.
    for (auto [x, y] : {std::pair{24.0, 24.0}, {40.0, 24.0}, {12.5, 30.25}, {-15.25, -104.5}}) {
        nodes.push_back(std::make_unique<TNode>(x, y));
        list.AddObsPoint(nodes.back().get());
    }
    list.ShowItemsDlg();
    SaveScreenshot(form, QStringLiteral("result_monitoring_list.png"));
    // The items are removed while the nodes and the form's scope still exist.
    list.DeleteAllItems();
}

// The run page of the real main window during a run (paused half way) and
// after it, and the status window the run fills.
using ScreenshotsRunPage = RunFixture;

TEST_F(ScreenshotsRunPage, DuringAndAfterARun)
{
    SkipWithoutScreenshotDir();
    if (!MakeMeshedProject(4, ltConstant, QStringLiteral("20"))) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    w.resize(1300, 820);
    // The first two months are checked, so the run saves fields into the data folder set below.
    Card().ListMonthSave->item(0)->setCheckState(Qt::Checked);
    Card().ListMonthSave->item(1)->setCheckState(Qt::Checked);
    Card().EdtDataFile->setText(QStringLiteral("feld"));
    Card().EdtDataDir->setText(Path(QString()));
    // The folder is set both on the card and on the model itself.
    w.Control().Model()->SetDataFileDir(Path(QString()));
    w.Actions()->UpdateActions();
    w.Actions()->ActionShowDashboard->trigger();
    // The pause is clicked from inside the run at step 240, so the next click on BtnRun returns
    // with the run paused.
    AtStep(240, [&] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    Settle();
    SaveScreenshot(w, QStringLiteral("run_page_paused.png"));
    // A second click on BtnRun continues the paused run to its end.
    Card().BtnRun->click();
    Settle();
    SaveScreenshot(w, QStringLiteral("run_page_finished.png"));
    // The status window belongs to the result windows. It is shown only for its picture and hidden
    // again before the map is shown.
    TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
    status.show();
    Settle();
    SaveScreenshot(status, QStringLiteral("run_status_window.png"));
    status.hide();
    w.SetActiveCard(mcMap);
    Settle();
    // Checking the contour layer on the map is what starts the isolines being made.
    w.ProbesCard()->ListViewMap->item(plContours)->setCheckState(Qt::Checked);
    w.ProbesCard()->FitToScreen();
    Settle();
    // The lines are made off the window's thread.
    w.Control().Model()->WaitForContours();
    EXPECT_GT(w.Control().Model()->ContourMap()->TheLines.Count(), 0);
    // The run cools a few metres around the probes: shown close up.
    const TThermModel& m = *w.Control().Model();
    // Builds the probes' bounding box widened by 6 m on each side. The ±1e300 starting values let
    // the first probe set it.
    double x1 = 1e300, x2 = -1e300, y1 = 1e300, y2 = -1e300;
    for (int i = 0; i < m.BHEs().Count(); ++i) {
        x1 = std::min(x1, m.BHE(i)->X() - 6);
        x2 = std::max(x2, m.BHE(i)->X() + 6);
        y1 = std::min(y1, m.BHE(i)->Y() - 6);
        y2 = std::max(y2, m.BHE(i)->Y() + 6);
    }
    w.MapCommands()->ZoomToExtent(x1, x2, y1, y2);
    Settle();
    SaveScreenshot(w, QStringLiteral("run_probes_isotherms.png"));
    // Clears the changed flag that the run and the view changes left on the project.
    w.Control().SetIsChanged(false);
}
