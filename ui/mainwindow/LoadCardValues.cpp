// The load page's values: cells typed into the grid taken into the profile,
// the grid filled from it, "Alle löschen", the spreadsheet import, and the
// chart with the yearly demand of the year the page shows (LoadYear.h).

#include "ui/mainwindow/LoadCard.h"

#include <QLabel>
#include <QScopedValueRollback>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/loads/LoadYear.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Prompter.h"
#include "ui/loads/XlsImport.h"
#include "ui/mainwindow/LoadChart.h"
#include "ui/mainwindow/LoadGrid.h"

#include <cmath>

namespace {

QString DemandText(const QString& Pattern, double X)
{
    const QString v = FloatToFixedOrEmpty(X, 0);
    return Pattern.arg(v.isEmpty() ? QStringLiteral("–") : v);
}

} // namespace

bool TLoadCard::ApplyTypedGrid()
{
    LoadGrid->CommitOpenEditor();
    if (!FGridTyped || !Edit()) return true;
    return GuardCommand([this] { ApplyLoadGrid(); });
}

void TLoadCard::FillLoadGrid()
{
    const TLoadObj* load = Load();
    if (!load) return;
    {
        const QScopedValueRollback filling(FFillingGrid, true);
        LoadGrid->FillLoadGrid(*load);
    }
    FGridTyped = false;
    FitGridAndChart();
    RefreshLoadChart();
}

void TLoadCard::RefreshMonthResults()
{
    {
        const QScopedValueRollback filling(FFillingGrid, true);
        LoadGrid->RefreshMonthResults(*Load());
    }
    RefreshLoadChart();
}

void TLoadCard::ApplyLoadGrid()
{
    if (!Edit()) return;
    FControl->EditLoadValues([this](TLoadObj& L) {
        const QScopedValueRollback filling(FFillingGrid, true);
        LoadGrid->ApplyLoadGrid(L);
    });
    FGridTyped = false;
    Changed();
    RefreshLoadChart();
}

void TLoadCard::RefreshLoadChart()
{
    const TLoadObj* load = Load();
    if (!load) return;
    const int year = ShownYear();
    ChartLoad->RefreshLoadChart(*load, year);
    const TYearDemand demand = LoadYearDemand(*load, year);
    LblHeatDemand->setVisible(demand.Defined);
    LblCoolDemand->setVisible(demand.Defined);
    if (!demand.Defined) return;
    LblHeatDemand->setText(DemandText(QStringLiteral("jährlicher Heizbedarf %1 kWh"), demand.Heat));
    LblCoolDemand->setText(DemandText(QStringLiteral("jährlicher Kühlbedarf %1 kWh"), demand.Cool));
}

int TLoadCard::ShownYear() const
{
    const TThermModel* m = FControl ? FControl->Model() : nullptr;
    const TDateTime runStart = m ? m->MainLoop()->TimeEngine().RealStartTime() : std::nan("");
    return LoadShownYear(*Load(), runStart);
}

void TLoadCard::Allelschen1Click()
{
    if (!Edit()) return;
    // Cleared inside the edit: a refused edit leaves the grid as it was.
    FControl->EditLoadValues([this](TLoadObj& L) {
        const QScopedValueRollback filling(FFillingGrid, true);
        LoadGrid->ClearEditableCells();
        LoadGrid->ApplyLoadGrid(L);
    });
    FGridTyped = false;
    Changed();
    RefreshLoadChart();
}

void TLoadCard::BtnImportLoadProfilClick()
{
    if (!Edit() || Load()->LoadType() != ltFile) return;
    FControl->CheckRunInactive(QStringLiteral("Das Importieren eines Lastprofils"));
    // The workbook filter first; any other file still reachable by choice.
    const QString name = Prompter().OpenFileName(QStringLiteral("Lastprofil importieren"), QString(),
                                                 QStringLiteral("Excel (*.xls)|*.xls|Alle Dateien (*)|*"));
    if (name.isEmpty()) return;
    ImportLoadProfil(name);
}

void TLoadCard::ImportLoadProfil(const QString& FileName)
{
    if (!Edit() || Load()->LoadType() != ltFile) return;
    // Date, time and power: the grid's three columns.
    QList<TXlsRow> rows = ReadXlsFirstSheet(FileName, 3);
    // The sheet's first row is its header.
    if (!rows.isEmpty()) rows.removeFirst();
    rows.removeIf([](const TXlsRow& R) { return XlsRowEmpty(R); });
    // A bad cell stays in the grid, current, for the user to see.
    FControl->EditLoadValues([&](TLoadObj& L) {
        const QScopedValueRollback filling(FFillingGrid, true);
        LoadGrid->SetSeriesRows(rows);
        LoadGrid->ApplyLoadGrid(L);
    });
    Changed();
    FillLoadGrid();
}
