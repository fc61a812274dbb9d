/*
 * Builds and runs the advective groundwater grid. Generate sizes square cells to the distance the
 * pore water travels in TimeForGrid and lays them, row by row, in a rectangle turned into the flow
 * direction. It creates the cells empty and stores the transform between grid and world metres.
 * MoveCells then shifts the temperatures one row downstream and records the heat leaving and
 * entering, and TransferEnergy hands each cell's exchange to its overlaps. ReadData drops the
 * cells, so Generate has to run again after a load.
 */
#include "model/groundwater/GWGrid.h"

#include "model/base/FieldLabels.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TGWGrid::TGWGrid()
    : TMVObjectList(true),
      FPorosity(0.15),
      FDirection(30.0 * std::numbers::pi / 180.0),
      FGradient(0.001),
      FKF(0.001),
      FFluid(flWasser),
      FThickness(80),
      FTimeForGrid(8640000)
{
}

TGWGrid::TGWGrid(TBlank) : TMVObjectList(true) {}

// Darcy flux over porosity: the defaults give 0.001 × 0.001 / 0.15 ≈ 6.67e-6 m/s, which over the
// default 8640000 s makes cells of about 57.6 m.
double TGWGrid::VDistance() const { return FKF * FGradient / FPorosity; }

// Counts the whole grid, including cells that lie outside the mesh.
double TGWGrid::Area() const { return FGridSize * FGridSize * FNumRows * FNumCols; }

double TGWGrid::IntersectionArea() const
{
    double sum = 0;
    for (int i = 0; i < Count(); ++i) sum += Cells(i)->Area();
    return sum;
}

double TGWGrid::IntersectionAreaOfRow(int ARow) const
{
    // A row outside the grid adds nothing instead of indexing past the list.
    if (ARow < 0 || ARow >= FNumRows) return 0;
    double sum = 0;
    for (int c = 0; c < FNumCols; ++c) sum += Cell(ARow, c)->Area();
    return sum;
}

TPointD TGWGrid::GridToWorld(double X, double Y) const
{
    const QPointF p = FTransformation.map(QPointF(X, Y));
    return TPointD{p.x(), p.y()};
}

TPointD TGWGrid::WorldToGrid(double X, double Y) const
{
    const QPointF p = FInverse.map(QPointF(X, Y));
    return TPointD{p.x(), p.y()};
}

std::vector<TPointD> TGWGrid::CellPolygon(int Row, int Col) const
{
    const double g = FGridSize;
    return {GridToWorld(Col * g, Row * g), GridToWorld((Col + 1) * g, Row * g),
            GridToWorld((Col + 1) * g, (Row + 1) * g), GridToWorld(Col * g, (Row + 1) * g)};
}

void TGWGrid::InitTemperatures(double ATemperature)
{
    for (int i = 0; i < Count(); ++i) Cells(i)->SetTemperature(ATemperature);
}

void TGWGrid::DropCells()
{
    Clear();
    FNumCols = 0;
    FNumRows = 0;
}

bool TGWGrid::Generate(const TWorldRect& ThermRect)
{
    DropCells();
    // Set before the model check, so GridSize follows the settings even when no cells are made.
    FGridSize = VDistance() * FTimeForGrid;
    if (!FModel) return false;
    // A porosity, velocity or period of 0 gives no usable cell size; the
    // dialog accepts such numbers, so they are refused here.
    if (!std::isfinite(FGridSize) || FGridSize <= 0)
        throw EKPError(QStringLiteral("Die Zellgröße des Grundwassergitters ist ungültig%1. "
                                      "Bitte Durchlässigkeit, Gradient, Porosität und Transportschritt prüfen.")
                           .arg(std::isfinite(FGridSize) ? QStringLiteral(" (%1 m)").arg(FloatToStr(FGridSize))
                                                         : QString()));
    // Sorts the edges, so a rectangle may arrive with its top below its bottom.
    const double x0 = std::min(ThermRect.left, ThermRect.right), x1 = std::max(ThermRect.left, ThermRect.right);
    const double y0 = std::min(ThermRect.top, ThermRect.bottom), y1 = std::max(ThermRect.top, ThermRect.bottom);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        throw EKPError(QStringLiteral("Das Modellgebiet für das Grundwassergitter ist ungültig."));
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = x1 - x0, h = y1 - y0;
    // A direction that is no number would turn every size below into NaN.
    if (!std::isfinite(FDirection))
        throw EKPError(QStringLiteral("Die Richtung der Grundwasserströmung ist keine Zahl. Bitte geben Sie im "
                                      "Fenster „Grundwasser“ unter „%1“ einen Winkel von 0 bis 360 an.")
                           .arg(FieldLabel::GWDirection));
    const double cs = std::cos(FDirection), sn = std::sin(FDirection);
    // Extent of the model rectangle seen in the grid's turned frame. For example, w = 100, h = 50
    // at 30° give bw = 86.6 + 25 = 111.6 and bh = 50 + 43.3 = 93.3. At g = 57.6 that makes
    // ceil(1.94) = 2 columns and ceil(1.62) = 2 rows.
    const double bw = w * std::abs(cs) + h * std::abs(sn);
    const double bh = w * std::abs(sn) + h * std::abs(cs);
    const double cols = std::ceil(bw / FGridSize), rows = std::ceil(bh / FGridSize);
    // Written as a negated comparison, so a NaN or infinite product is refused as well.
    if (!(cols * rows <= MaxCells))
        throw EKPError(QStringLiteral("Das Grundwassergitter hätte zu viele Zellen (%1 × %2). "
                                      "Bitte einen längeren Transportschritt wählen.")
                           .arg(FloatToStr(cols), FloatToStr(rows)));
    FNumCols = CeilInt(cols);
    FNumRows = CeilInt(rows);
    // Unlike the grid extent, this rectangle is not rounded up to whole cells.
    FGWBounds = TWorldRect{cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2};
    FExtensionX = FNumCols * FGridSize;
    FExtensionY = FNumRows * FGridSize;
    // Grid metres relative to the grid's centre, turned clockwise by
    // Direction (y up), then moved to the rectangle's centre.
    const double ox = FExtensionX / 2, oy = FExtensionY / 2;
    // The translation maps the grid centre (ox, oy) onto (cx, cy): x = cs·ox + sn·oy + cx − (ox·cs
    // + oy·sn) = cx, and likewise for y.
    FTransformation = QTransform(cs, -sn, sn, cs, cx - (ox * cs + oy * sn), cy - (-ox * sn + oy * cs));
    // Kept for WorldToGrid, so that the rotation is not inverted on every call.
    FInverse = FTransformation.inverted();
    const int n = FNumRows * FNumCols;
    ReserveItems(static_cast<size_t>(n));
    // The cells start with no overlaps; each one is row r × NumCols + c of the list.
    for (int i = 0; i < n; ++i) Add(new TGWElement());
    return true;
}

double TGWGrid::CellWaterHeat(const TGWElement& ACell) const
{
    const double t = ACell.Temperature();
    // Dividing by 1000000 gives the MJ that EnergyRemoved and EnergyObtained report.
    return VolumetricHeatCapacity(FFluid, t) * FThickness * FPorosity * FGridSize * FGridSize * t / 1000000.0;
}

void TGWGrid::MoveCells()
{
    // Without rows or cells there is nothing to move, and the last energy figures stay as they
    // were.
    if (FNumRows <= 0 || Count() == 0) return;
    double removed = 0, obtained = 0;
    for (int c = 0; c < FNumCols; ++c) {
        // The last row's water leaves the grid and row 0's enters it, both counted before any
        // temperature shifts.
        removed += CellWaterHeat(*Cell(FNumRows - 1, c));
        obtained += CellWaterHeat(*Cell(0, c));
    }
    fEnergyRemoved = removed;
    fEnergyObtained = obtained;
    // Runs from the bottom up, so each row copies its upstream neighbour before that neighbour is
    // overwritten. Row 0 keeps its own temperature.
    for (int r = FNumRows - 1; r >= 1; --r)
        for (int c = 0; c < FNumCols; ++c) Cell(r, c)->SetTemperature(Cell(r - 1, c)->Temperature());
}

void TGWGrid::CalculateHCapacity()
{
    for (int i = 0; i < Count(); ++i) Cells(i)->CalculateHCapacity();
}

void TGWGrid::UpdateTemperature()
{
    const double cellArea = FGridSize * FGridSize;
    for (int i = 0; i < Count(); ++i) Cells(i)->UpdateTemperature(cellArea);
}

void TGWGrid::TransferEnergy(bool DoGrap, double DeltaTime)
{
    (void)DoGrap;
    for (int i = 0; i < Count(); ++i) {
        TGWElement* cell = Cells(i);
        // Heat capacity of the water column per square metre of cell at the cell's current
        // temperature.
        const double hc = VolumetricHeatCapacity(FFluid, cell->Temperature()) * FThickness * FPorosity;
        cell->TransferEnergy(hc, DeltaTime);
    }
}

QString TGWGrid::LogLine(TDateTime ADate) const
{
    const QChar tab = QLatin1Char('\t');
    // Dividing by 3.6 turns MJ into kWh (1 kWh = 3.6 MJ).
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), ADate) + tab + Format(QStringLiteral("%.3f"), {fEnergyRemoved}) +
           tab + Format(QStringLiteral("%.3f"), {fEnergyObtained}) + tab +
           Format(QStringLiteral("%.2f"), {(fEnergyObtained - fEnergyRemoved) / 3.6});
}

QStringList TGWGrid::ReportLines(TDateTime ADate) const
{
    return {FormatDateTime(QStringLiteral("dd.mm.yyyy"), ADate) + QLatin1Char(':'),
            Format(QStringLiteral("  Abstrom [MJ]: %f"), {fEnergyRemoved}),
            Format(QStringLiteral("  Zustrom [MJ]: %f"), {fEnergyObtained}),
            Format(QStringLiteral("  Bilanz [kWh]: %f"), {(fEnergyObtained - fEnergyRemoved) / 3.6})};
}

QString TGWGrid::TransferLogText(double SumOfQGWload, double TimeStep)
{
    // The load times the step, divided by 3600000, turns W·s into kWh.
    return QLatin1Char('\t') + Format(QStringLiteral("%.2f"), {SumOfQGWload * TimeStep / 3600000.0});
}

void TGWGrid::ReadData(TStream& S)
{
    // Every value is read into a local first, so the fields are assigned only once all reads have
    // returned.
    const double direction = S.ReadDouble();
    const double gradient = S.ReadDouble();
    const double porosity = S.ReadDouble();
    const double kf = S.ReadDouble();
    const double thickness = S.ReadDouble();
    const double timeForGrid = S.ReadDouble();
    const TFluid fluid = S.ReadEnum<TFluid>(FluidMaxOrdinal, "Fluid des Grundwassers");
    FDirection = direction;
    FGradient = gradient;
    FPorosity = porosity;
    FKF = kf;
    FThickness = thickness;
    FTimeForGrid = timeForGrid;
    FFluid = fluid;
    // Cells are not stored; the old ones would not fit the new settings.
    DropCells();
    SetOwnsObjects(true);
}

void TGWGrid::WriteData(TStream& S)
{
    // Must stay in the order ReadData reads.
    S.WriteDouble(FDirection);
    S.WriteDouble(FGradient);
    S.WriteDouble(FPorosity);
    S.WriteDouble(FKF);
    S.WriteDouble(FThickness);
    S.WriteDouble(FTimeForGrid);
    S.WriteEnum(FFluid);
}
