/*
 * Extends the grid contour map with display settings, per-level line styles, level selection,
 * joined contour lines and stream storage. SetLevels uses the free functions below to pick evenly
 * spaced levels in ascending order. PrepareMap then traces the grid per level and joins the
 * segments into polylines. It also pushes the map's font, label, colour and width settings onto
 * every line, with a matching style overriding colour and width. ReadData checks all stored fields
 * before any of them replaces the map's state.
 */
#include "model/contours/MVContourObj.h"

#include "model/base/KPError.h"
#include "model/base/Rounding.h"
#include "model/base/StreamStrings.h"
#include "model/base/Versions.h"
#include "model/contours/SegmentJoiner.h"

#include <algorithm>
#include <cmath>

TMVContourMap::TMVContourMap()
{
    FLineLabelFont.SetName(QStringLiteral("Arial"));
    FLineLabelFont.SetSize(10);
    // Two default styles are created, for levels -1 and 1, each with width 5.
    LineStyles.Add(std::make_unique<TMVContourLineStyle>(-1, 0xFF0000, 5.0f));
    LineStyles.Add(std::make_unique<TMVContourLineStyle>(1, 0x0000FF, 5.0f));
}

TMVContourMap::~TMVContourMap() = default;

void TMVContourMap::SetLabelFactor(double Value)
{
    // The factor is pushed onto the existing lines as well, so their labels change without a
    // rebuild.
    FLabelFactor = Value;
    for (int i = 0; i < TheLines.Count(); ++i) Lines(i)->SetLabelFactor(Value);
}

void TMVContourMap::AssignSettings(const TMVContourMap& Source)
{
    // Without this guard, LineStyles.Clear below would empty the very list being copied.
    if (&Source == this) return;
    FShowContours = Source.FShowContours;
    FLineColor = Source.FLineColor;
    FLineWidth = Source.FLineWidth;
    FLineLabels = Source.FLineLabels;
    FLineLabelDist = Source.FLineLabelDist;
    FLineLabelFormat = Source.FLineLabelFormat;
    FLineLabelFont = Source.FLineLabelFont;
    FZAutoMin = Source.FZAutoMin;
    FZAutoMax = Source.FZAutoMax;
    FZAutoDist = Source.FZAutoDist;
    FZMin = Source.FZMin;
    FZMax = Source.FZMax;
    FZDist = Source.FZDist;
    FAxisLabels = Source.FAxisLabels;
    FLineLabelDeleteBackground = Source.FLineLabelDeleteBackground;
    FSkipZeroLine = Source.FSkipZeroLine;
    SetLabelFactor(Source.FLabelFactor);
    LineStyles.Clear();
    // Styles are copied as new objects, and null entries in the source are skipped. The source's
    // lines and grid are not copied.
    for (int i = 0; i < Source.LineStyles.Count(); ++i)
        if (const TMVContourLineStyle* style = Source.Styles(i))
            LineStyles.Add(
                std::make_unique<TMVContourLineStyle>(style->ZValue(), style->Color(), style->Width()));
}

void TMVContourMap::SetConvertFunction(TConvertFunction Value)
{
    FConvertFunction = std::move(Value);
    for (int i = 0; i < TheLines.Count(); ++i) Lines(i)->SetConvertFunction(FConvertFunction);
}

void TMVContourMap::BuildContourLines()
{
    // One line per level is added first, in level order, so TheLines starts with an entry for
    // every level even when that level has no segments.
    TheLines.Clear();
    const Eigen::Index levels = Z().size();
    std::vector<TContourLine*> perLevel;
    perLevel.reserve(static_cast<size_t>(levels));
    for (Eigen::Index k = 0; k < levels; ++k) {
        TContourLine* line = TheLines.Add(std::make_unique<TContourLine>(FConvertFunction));
        line->SetZLevel(Z()[k]);
        perLevel.push_back(line);
    }
    std::vector<std::vector<TSegmentJoiner::TSegment>> segments(static_cast<size_t>(levels));
    // Segments are sorted by the level index that ContourGrid reports. A grid of the wrong shape
    // leaves every level empty.
    if (Data().rows() >= 1 && Data().cols() >= 1 && DataMatchesAxes())
        ContourGrid([&segments](int k, double ax, double ay, double bx, double by) {
            segments[static_cast<size_t>(k)].push_back(TSegmentJoiner::TSegment{ax, ay, bx, by});
        });
    // Joining a level's segments line after line as MakePolyline does, but
    // over one index of end points for the whole level.
    std::vector<std::unique_ptr<TContourLine>> further;
    for (size_t k = 0; k < perLevel.size(); ++k) {
        // Repeated segments are removed before joining. The first polyline goes into the level's
        // own line, and each further polyline into a new line with the same level, added after all
        // the level lines.
        TSegmentJoiner::DropRepeats(segments[k]);
        TSegmentJoiner joiner(std::move(segments[k]));
        perLevel[k]->SetWorldPoints(joiner.Next());
        while (!joiner.Empty()) {
            auto line = std::make_unique<TContourLine>(FConvertFunction);
            line->SetZLevel(perLevel[k]->ZLevel());
            line->SetWorldPoints(joiner.Next());
            further.push_back(std::move(line));
        }
    }
    for (auto& line : further) TheLines.Add(std::move(line));
    TransferSettingsToLines();
}

void TMVContourMap::PrepareMap(QImage* /*AMapBMP*/, TRect& /*Dest*/)
{
    BuildContourLines();
}

void TMVContourMap::TransferSettingsToLines()
{
    for (int i = 0; i < TheLines.Count(); ++i) {
        TContourLine* line = Lines(i);
        line->SetFont(FLineLabelFont);
        line->SetLabelMask(FLineLabelFormat);
        line->SetLabelDistance(FLineLabelDist);
        line->SetShowLabels(FLineLabels);
        line->SetColor(FLineColor);
        line->SetWidth(FLineWidth);
        for (int s = 0; s < LineStyles.Count(); ++s) {
            const TMVContourLineStyle* style = Styles(s);
            // The first style whose ZValue equals the level exactly wins. Matching needs the very
            // same double: a level computed as 3 · 0.2 would miss a style at 0.6.
            if (style->ZValue() != line->ZLevel()) continue;
            line->SetColor(style->Color());
            line->SetWidth(style->Width());
            break;
        }
        line->SetDeleteBackground(FLineLabelDeleteBackground);
    }
}

void TMVContourMap::Draw(TCustomCanvas* ACanvas)
{
    // Nothing is drawn when there is no canvas or when contours are hidden.
    if (!ACanvas || !FShowContours) return;
    for (int i = 0; i < TheLines.Count(); ++i) Lines(i)->Draw(*ACanvas);
}

void TMVContourMap::D2Draw(TDirect2DCanvas& ACanvas)
{
    for (int i = 0; i < TheLines.Count(); ++i) {
        TContourLine* line = Lines(i);
        // Labelled lines are broken where their labels stand: the text is
        // never crossed by its own line.
        if (!FLineLabels) {
            line->D2DrawLine(ACanvas, {});
            continue;
        }
        // The boxes are computed once and used for both calls, so the gaps in the line match the
        // labels drawn over them.
        const std::vector<TD2LabelBox> boxes = line->D2LabelBoxes(ACanvas);
        line->D2DrawLine(ACanvas, boxes);
        line->D2DrawLabels(ACanvas, boxes);
    }
}

void TMVContourMap::DrawGrid(TCustomCanvas& ACanvas)
{
    for (Eigen::Index r = 0; r < Y().size(); ++r)
        for (Eigen::Index c = 0; c < X().size(); ++c) {
            const int x = RoundEven(X()[c]);
            const int y = RoundEven(Y()[r]);
            // Each grid point gets a 6-by-6 circle around its rounded position.
            ACanvas.Ellipse(x - 3, y - 3, x + 3, y + 3);
        }
}

void TMVContourMap::WriteData(TStream& S)
{
    // This field order is the stream format, and ReadData reads the fields in the same order. The
    // grid size is written last, by TContourMap::WriteData.
    S.WriteBoolean(FShowContours);
    S.WriteInt32(static_cast<std::int32_t>(FLineColor));
    S.WriteSingle(FLineWidth);
    S.WriteBoolean(FLineLabels);
    S.WriteInt32(FLineLabelDist);
    WriteStringToStream(S, FLineLabelFormat);
    FLineLabelFont.Store(S);
    S.WriteBoolean(FZAutoMin);
    S.WriteBoolean(FZAutoMax);
    S.WriteBoolean(FZAutoDist);
    S.WriteDouble(FZMin);
    S.WriteDouble(FZMax);
    S.WriteDouble(FZDist);
    S.WriteBoolean(FAxisLabels);
    S.WriteBoolean(FLineLabelDeleteBackground);
    LineStyles.WriteData(S);
    S.WriteBoolean(FSkipZeroLine);
    TContourMap::WriteData(S);
}

void TMVContourMap::ReadData(TStream& S)
{
    // Every field is read into a local first and assigned only after the styles and the grid size
    // have passed their checks, so a thrown EReadError leaves the map as it was.
    const bool showContours = S.ReadBoolean();
    const TColor lineColor = static_cast<TColor>(S.ReadInt32());
    const float lineWidth = S.ReadSingle();
    const bool lineLabels = S.ReadBoolean();
    const std::int32_t labelDist = S.ReadInt32();
    const QString labelFormat = ReadStringFromStream(S);
    KPStreamFt::TStreamFont font;
    font.Load(S);
    const bool autoMin = S.ReadBoolean();
    const bool autoMax = S.ReadBoolean();
    const bool autoDist = S.ReadBoolean();
    const double zMin = S.ReadDouble();
    const double zMax = S.ReadDouble();
    const double zDist = S.ReadDouble();
    const bool axisLabels = S.ReadBoolean();
    const bool deleteBackground = S.ReadBoolean();
    TMVObjectList styles;
    // Files older than version 1.3 carry no styles, and the map then ends up with none. Files
    // older than 2.1 carry no skip flag, and true is assumed.
    if (FileVersionAtLeast(1, 3)) {
        styles.ReadData(S);
        for (int i = 0; i < styles.Count(); ++i)
            if (!dynamic_cast<TMVContourLineStyle*>(styles.Items(i)))
                throw EReadError(QStringLiteral("Unerwartete Klasse %1 in den Linienstilen der Isothermenkarte")
                                     .arg(styles.Items(i)->ClassName()));
    }
    const bool skipZeroLine = FileVersionAtLeast(2, 1) ? S.ReadBoolean() : true;
    std::int32_t cols = 0, rows = 0;
    // The grid size is only read and checked here; ApplyGridSize below applies it after everything
    // else.
    ReadGridSize(S, cols, rows);

    FShowContours = showContours;
    FLineColor = lineColor;
    FLineWidth = lineWidth;
    FLineLabels = lineLabels;
    FLineLabelDist = labelDist;
    FLineLabelFormat = labelFormat;
    FLineLabelFont = font;
    FZAutoMin = autoMin;
    FZAutoMax = autoMax;
    FZAutoDist = autoDist;
    FZMin = zMin;
    FZMax = zMax;
    FZDist = zDist;
    FAxisLabels = axisLabels;
    FLineLabelDeleteBackground = deleteBackground;
    LineStyles.Clear();
    // LineStyles takes the objects that were read. The temporary list then stops owning them, so
    // its destruction does not free them.
    for (int i = 0; i < styles.Count(); ++i) LineStyles.Add(styles.Items(i));
    styles.SetOwnsObjects(false);
    FSkipZeroLine = skipZeroLine;
    ApplyGridSize(cols, rows);
}

void TMVContourMap::SetLevels(double Lowest, double Highest, double AutoDist, double SkipValue)
{
    // Auto limits come from the data; manual limits come from FZMin and FZMax.
    const double lo = FZAutoMin ? Lowest : FZMin;
    const double hi = FZAutoMax ? Highest : FZMax;
    const bool manualDist = !FZAutoDist && FZDist > 0 && std::isfinite(FZDist);
    std::vector<double> levels;
    if (manualDist) {
        // With a manual spacing, the auto limits are rounded inward to tenths. For example, lo
        // -1.23 becomes -1.2 and hi 3.47 becomes 3.4.
        const double zmin = FZAutoMin ? std::ceil(10 * lo) / 10 : lo;
        const double zmax = FZAutoMax ? std::floor(10 * hi) / 10 : hi;
        levels = ContourLevelValues(zmin, zmax, FZDist, AutoDist);
    } else {
        levels = AutoContourLevels(lo, hi, FZAutoMin, AutoDist);
    }
    // The skip value is removed only when it lies within the levels' span, and only where a level
    // equals it exactly. For example, 0 is removed from -1, -0.5, 0, 0.5, 1.
    if (FSkipZeroLine && !levels.empty() && levels.front() <= SkipValue && SkipValue <= levels.back())
        levels.erase(std::remove(levels.begin(), levels.end(), SkipValue), levels.end());
    Z() = Eigen::Map<const TVec>(levels.data(), static_cast<Eigen::Index>(levels.size()));
}

TNiceStep NiceLevelStep(double Range)
{
    // 1, 2, 2.5 and 5 times a power of ten, in tenths so that every step is a
    // whole number over a power of ten.
    constexpr int Mantissas[] = {10, 20, 25, 50};
    if (!(Range > 0) || !std::isfinite(Range)) return TNiceStep{};
    // The search starts three decades below the range, never below 10^-3, and climbs. For Range 7
    // the candidates are 0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1, 2 and so on, and the first step
    // with 7 / step at most MaxAutoLevelSteps is returned.
    int p = std::max(-3, static_cast<int>(std::floor(std::log10(Range))) - 3);
    for (;; ++p)
        for (const int q : Mantissas) {
            // No step finer than the labels' two decimals show.
            if (p <= -3 && q == 25) continue;
            const TNiceStep step{static_cast<double>(q), p};
            if (Range / step.Value() <= MaxAutoLevelSteps) return step;
        }
}

double TNiceStep::Value() const
{
    // A negative exponent divides by an exact power of ten instead of multiplying by an inexact
    // fraction. For example, Mantissa 10 with Exponent -3 gives 10 / 1000, the double nearest
    // 0.01.
    return Exponent < 0 ? Mantissa / std::pow(10.0, -Exponent) : Mantissa * std::pow(10.0, Exponent);
}

double TNiceStep::Level(double N) const
{
    // A whole multiple of a whole number, divided once by a power of ten: the
    // level is the double nearest to its decimal value (so 10 is exactly 10).
    return Exponent < 0 ? N * Mantissa / std::pow(10.0, -Exponent) : N * Mantissa * std::pow(10.0, Exponent);
}

std::vector<double> AutoContourLevels(double Lo, double Hi, bool OnSteps, double FallbackDist)
{
    const TNiceStep step = NiceLevelStep(Hi - Lo);
    // For a flat field the rounded limits can cross. Lo = Hi = 5.03 with OnSteps gives 5.1 to 5.0,
    // a negative range, and so no levels.
    if (step.Mantissa == 0) {
        // A flat field (or no usable range): the old rule of tenths and the fallback.
        return ContourLevelValues(OnSteps ? std::ceil(10 * Lo) / 10 : Lo, std::floor(10 * Hi) / 10, FallbackDist,
                                  FallbackDist);
    }
    // Without OnSteps, the levels start at Lo itself and only the spacing is a nice step.
    if (!OnSteps) return ContourLevelValues(Lo, Hi, step.Value(), FallbackDist);
    const double dz = step.Value();
    // A limit that is a step's multiple but misses it by rounding still counts.
    const double first = std::ceil(Lo / dz - 1e-9), last = std::floor(Hi / dz + 1e-9);
    std::vector<double> levels;
    // At most MaxContourLevels levels are produced, counting up from the lowest.
    for (double n = first; n <= last && levels.size() < static_cast<size_t>(MaxContourLevels); ++n)
        levels.push_back(step.Level(n));
    return levels;
}

std::vector<double> ContourLevelValues(double Zmin, double Zmax, double Dz, double AutoDz)
{
    std::vector<double> levels;
    // An invalid spacing falls back to AutoDz. If that is invalid too, or the limits are not
    // finite or are reversed, the result is empty.
    if (!(Dz > 0) || !std::isfinite(Dz)) Dz = AutoDz;
    const double range = Zmax - Zmin;
    if (!(Dz > 0) || !std::isfinite(Dz) || !std::isfinite(Zmin) || !std::isfinite(range) || range < 0) return levels;
    double ratio = range / Dz;
    // More than MaxContourLevels - 1 steps widen the spacing by a whole factor. If that factor
    // overflows, the range is split evenly instead.
    if (!(ratio <= MaxContourLevels - 1)) {
        // Too fine: a whole multiple of the spacing keeps the levels on its steps.
        const double factor = std::ceil(ratio / (MaxContourLevels - 1));
        Dz = std::isfinite(factor) ? Dz * factor : range / (MaxContourLevels - 1);
        ratio = range / Dz;
    }
    // Zmin 0, Zmax 1 and Dz 0.25 give ratio 4 and five levels: 0, 0.25, 0.5, 0.75, 1. Zmax itself
    // is included only when it falls on a step.
    const int n = std::min(FloorInt(ratio) + 1, MaxContourLevels);
    levels.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) levels.push_back(Zmin + k * Dz);
    return levels;
}

void RegisterContourStreamClasses()
{
    // Registers the style class for streamed object lists; TMVContourMap::ReadData rejects any
    // other class among the styles it reads.
    RegisterStreamClass<TMVContourLineStyle>();
}
