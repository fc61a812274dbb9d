/*
 * Traces contour lines through a rectangular grid of values, and stores, reads and exports that
 * grid. FX gives the column coordinates, FY the row coordinates, FData one value per row and
 * column, and FZ the levels. ContourGrid walks the cells, and ContourCell splits each cell into
 * four triangles around its centre. Each level crossing goes to a callback as one straight
 * segment, together with the index of its level. Draw sends those segments to a canvas, the stream
 * methods carry only the grid's size, and SaveToStrings writes one tab-separated x, y, value line
 * per grid point.
 */
#include "model/contours/ContourObj.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/base/SafeFile.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

// The table is indexed by the sign plus one of a triangle's first corner, of the centre and of its
// second corner. The value picks the case in ContourCell's switch, and any value the switch does
// not list yields no segment.
constexpr TCastArray CaseTable = {{
    {{{0, 0, 8}, {0, 2, 5}, {7, 6, 9}}},
    {{{0, 3, 4}, {1, 3, 1}, {4, 3, 0}}},
    {{{9, 6, 7}, {5, 2, 0}, {8, 0, 0}}},
}};

const QString ExportPattern = QStringLiteral(" 0.######;-0.#######");

int Sign(double H)
{
    return H > 0 ? 1 : (H < 0 ? -1 : 0);
}

// The corners 1..4 and the centre 0 of a cell for one level.
struct TCellPoints {
    double h[5];
    double xh[5];
    double yh[5];

    // Where the level crosses the edge p-q; in this form so that the result
    // does not depend on anything but the two ends.
    void Crossing(int p, int q, double& x, double& y) const
    {
        // This is linear interpolation to the zero of h between the two ends, written so that
        // swapping p and q gives the same point. For example, h[p] = -1 at x 0 and h[q] = 3 at x 4
        // give (3·0 + 1·4) / 4 = 1.
        x = (h[q] * xh[p] - h[p] * xh[q]) / (h[q] - h[p]);
        y = (h[q] * yh[p] - h[p] * yh[q]) / (h[q] - h[p]);
    }
};

}  // namespace

TContourMap::TContourMap()
    : FY(TVec::Zero(100)), FX(TVec::Zero(100)), FZ(TVec::Zero(6)), casttab(CaseTable)
{
}

TContourMap::~TContourMap() = default;

bool TContourMap::DataMatchesAxes() const
{
    // FData needs one row per FY entry and one column per FX entry. Contouring skips a grid
    // without this shape, and SaveToStrings throws for it.
    return FData.rows() == FY.size() && FData.cols() == FX.size();
}

void TContourMap::ContourGrid(const TSegmentProc& Segment) const
{
    const Eigen::Index nX = FX.size();
    const Eigen::Index nY = FY.size();
    // Each axis needs at least two points to form a cell. Without levels, without the matching
    // shape or without a callback, nothing is reported.
    if (nX < 2 || nY < 2 || FZ.size() < 1 || !DataMatchesAxes() || !Segment) return;
    // Cells are visited from the top row of cells downwards and left to right within a row, so
    // callbacks get their segments in that order.
    for (Eigen::Index j = nY - 2; j >= 0; --j)
        for (Eigen::Index i = 0; i + 1 < nX; ++i) ContourCell(i, j, Segment);
}

void TContourMap::ContourCell(Eigen::Index i, Eigen::Index j, const TSegmentProc& Segment) const
{
    // The corners run round the cell: 1 at (i, j), 2 at (i+1, j), 3 at (i+1, j+1) and 4 at (i,
    // j+1). Slot 0 is the centre, whose height is only known once a level is chosen.
    const double d[5] = {0, FData(j, i), FData(j, i + 1), FData(j + 1, i + 1), FData(j + 1, i)};
    TCellPoints c;
    c.xh[1] = FX[i], c.yh[1] = FY[j];
    c.xh[2] = FX[i + 1], c.yh[2] = FY[j];
    c.xh[3] = FX[i + 1], c.yh[3] = FY[j + 1];
    c.xh[4] = FX[i], c.yh[4] = FY[j + 1];
    c.xh[0] = (FX[i] + FX[i + 1]) / 2;
    c.yh[0] = (FY[j] + FY[j + 1]) / 2;
    // A cell with any non-finite corner value or coordinate is skipped entirely, which leaves a
    // gap in the lines.
    for (int m = 0; m <= 4; ++m)
        if ((m > 0 && !std::isfinite(d[m])) || !std::isfinite(c.xh[m]) || !std::isfinite(c.yh[m])) return;
    const double dmin = std::min({d[1], d[2], d[3], d[4]});
    const double dmax = std::max({d[1], d[2], d[3], d[4]});
    const Eigen::Index nZ = FZ.size();
    // Only the first and last levels are compared here. With levels in ascending order, this
    // rejects a cell that none of them can cross.
    if (dmax < FZ[0] || dmin > FZ[nZ - 1]) return;
    for (Eigen::Index k = 0; k < nZ; ++k) {
        const double z = FZ[k];
        // A level counts when dmin < z <= dmax. With corners 0, 1, 2 and 3, level 0 gives nothing
        // and level 3 is traced, so a cell lying flat on a level adds no segments.
        if (!(z > dmin && z <= dmax)) continue;
        for (int m = 1; m <= 4; ++m) c.h[m] = d[m] - z;
        // The centre height is the mean of the four corners, so each corner-centre-corner triangle
        // is interpolated linearly.
        c.h[0] = (c.h[1] + c.h[2] + c.h[3] + c.h[4]) / 4;
        int s[5];
        for (int m = 0; m <= 4; ++m) s[m] = Sign(c.h[m]);
        for (int m = 1; m <= 4; ++m) {
            // Triangle m is made of corner m, the centre and the next corner round, with corner 4
            // wrapping to 1.
            const int m1 = m, m2 = 0, m3 = m == 4 ? 1 : m + 1;
            double ax = 0, ay = 0, bx = 0, by = 0;
            // Cases 1 to 3 take an edge whose two ends both lie on the level. Cases 4 to 6 run
            // from a vertex on the level to the crossing on the opposite edge. Cases 7 to 9 join
            // the crossings on two edges.
            switch (casttab[s[m1] + 1][s[m2] + 1][s[m3] + 1]) {
            case 1:
                ax = c.xh[m1], ay = c.yh[m1], bx = c.xh[m2], by = c.yh[m2];
                break;
            case 2:
                ax = c.xh[m2], ay = c.yh[m2], bx = c.xh[m3], by = c.yh[m3];
                break;
            case 3:
                ax = c.xh[m3], ay = c.yh[m3], bx = c.xh[m1], by = c.yh[m1];
                break;
            case 4:
                ax = c.xh[m1], ay = c.yh[m1];
                c.Crossing(m2, m3, bx, by);
                break;
            case 5:
                ax = c.xh[m2], ay = c.yh[m2];
                c.Crossing(m3, m1, bx, by);
                break;
            case 6:
                ax = c.xh[m3], ay = c.yh[m3];
                c.Crossing(m1, m2, bx, by);
                break;
            case 7:
                c.Crossing(m1, m2, ax, ay);
                c.Crossing(m2, m3, bx, by);
                break;
            case 8:
                c.Crossing(m2, m3, ax, ay);
                c.Crossing(m3, m1, bx, by);
                break;
            case 9:
                c.Crossing(m3, m1, ax, ay);
                c.Crossing(m1, m2, bx, by);
                break;
            default:
                continue;
            }
            // The level is reported by its index in FZ, which BuildContourLines uses to sort the
            // segments per level.
            Segment(static_cast<int>(k), ax, ay, bx, by);
        }
    }
}

void TContourMap::Draw(TCustomCanvas* ACanvas)
{
    if (!ACanvas) return;
    // Each segment becomes its own MoveTo/LineTo pair with rounded ends; nothing here joins
    // segments into polylines.
    ContourGrid([ACanvas](int, double ax, double ay, double bx, double by) {
        ACanvas->MoveTo(RoundEven(ax), RoundEven(ay));
        ACanvas->LineTo(RoundEven(bx), RoundEven(by));
    });
}

void TContourMap::WriteData(TStream& S)
{
    // Only the grid's dimensions are stored, columns then rows. The coordinates, values and levels
    // are not stored.
    S.WriteInt32(static_cast<std::int32_t>(FX.size()));
    S.WriteInt32(static_cast<std::int32_t>(FY.size()));
}

void TContourMap::ReadGridSize(TStream& S, std::int32_t& Cols, std::int32_t& Rows)
{
    Cols = S.ReadInt32();
    Rows = S.ReadInt32();
    // Both counts are checked before anything changes, so a caller can read further fields first
    // and apply everything afterwards. A negative count, or one above MaxContourGridLength, throws
    // EReadError.
    if (Cols < 0 || Cols > MaxContourGridLength)
        throw EReadError(QStringLiteral("Ungültige Spaltenzahl des Isothermenrasters: %1").arg(Cols));
    if (Rows < 0 || Rows > MaxContourGridLength)
        throw EReadError(QStringLiteral("Ungültige Zeilenzahl des Isothermenrasters: %1").arg(Rows));
}

void TContourMap::ApplyGridSize(std::int32_t Cols, std::int32_t Rows)
{
    // The axes come back zeroed at the stored lengths. FData is left untouched, so until it is
    // regenerated to the new shape, DataMatchesAxes fails and ContourGrid reports nothing.
    FX.setZero(Cols);
    FY.setZero(Rows);
}

void TContourMap::ReadData(TStream& S)
{
    std::int32_t cols = 0, rows = 0;
    ReadGridSize(S, cols, rows);
    ApplyGridSize(cols, rows);
}

void TContourMap::SaveToStrings(TConvType AUnitMap, TConvType AUnitWL, QStringList* TheStrings, double XOffset,
                                double YOffset, double MapScale)
{
    // A null list returns before the shape check, so it raises no exception.
    if (!TheStrings) return;
    const double mapFactor = MetersPerUnit(AUnitMap);
    const double valueFactor = MetersPerUnit(AUnitWL);
    if (!DataMatchesAxes())
        throw EKPError(QStringLiteral("Die Werte der Isothermenkarte passen nicht zu ihrem Raster (%1 × %2 Werte, "
                                      "%3 × %4 Punkte).")
                           .arg(FData.cols())
                           .arg(FData.rows())
                           .arg(FX.size())
                           .arg(FY.size()));
    const QChar tab(QLatin1Char('\t'));
    QStringList lines;
    // Points are written row by row, with the columns in order within each row, one line per
    // point.
    lines.reserve(FX.size() * FY.size());
    for (Eigen::Index r = 0; r < FY.size(); ++r)
        for (Eigen::Index c = 0; c < FX.size(); ++c) {
            // A grid coordinate is divided by 10000, scaled by MapScale, shifted by the offset and
            // then multiplied by the unit factor. For example, FX 2500 with MapScale 1000 and
            // XOffset 10 gives 260 before the factor.
            const double x = (FX[c] / 10000 * MapScale + XOffset) * mapFactor;
            const double y = (FY[r] / 10000 * MapScale + YOffset) * mapFactor;
            const double z = FData(r, c) * valueFactor;
            lines.append(FormatFloat(ExportPattern, x) + tab + FormatFloat(ExportPattern, y) + tab +
                         FormatFloat(ExportPattern, z));
        }
    // The lines are appended, so existing entries of TheStrings stay.
    TheStrings->append(lines);
}

void TContourMap::SaveToFile(TConvType AUnitMap, TConvType AUnitWL, const QString& AFilename, double XOffset,
                             double YOffset, double MapScale)
{
    QStringList lines;
    SaveToStrings(AUnitMap, AUnitWL, &lines, XOffset, YOffset, MapScale);
    QByteArray text;
    // Every line, including the last, ends in CR LF, and the text is encoded as UTF-8.
    for (const QString& line : lines) text += line.toUtf8() + "\r\n";
    WriteFileBytes(AFilename, text);
}
